#pragma once

class nDMConexao;
struct SuiteDemoOptions;

// The demo office's costs: a cost plan under the cost mask, the split of the shared items among the
// departments, the fixed costs of each of the twelve months and the variable costs of each client
// company (trips, copies, postage, material).
void vEscDemoCustos(nDMConexao& con, const SuiteDemoOptions& opt);
