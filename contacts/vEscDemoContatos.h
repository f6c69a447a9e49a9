#pragma once

class nDMConexao;
struct SuiteDemoOptions;

// The demo office's contacts: the types and forms of contact, a contact per partner of each client
// company and one for the reception of each establishment (with telephone and fax), some suppliers, and
// a year of conversations with them by the office's users.
void vEscDemoContatos(nDMConexao& con, const SuiteDemoOptions& opt);
