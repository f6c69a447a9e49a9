#pragma once

class nDMConexao;
struct SuiteDemoOptions;

// The demo office's agenda: each user's appointments with clients and deadlines over the demo's year
// and the weeks after it (the past ones mostly concluded), a weekly team meeting and a monthly payroll
// closing as recurring series, and staff meetings booked by the manager for several users at once.
void vEscDemoAgenda(nDMConexao& con, const SuiteDemoOptions& opt);
