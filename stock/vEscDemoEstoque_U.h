#pragma once
class nDMConexao;
struct SuiteDemoOptions;
// The demo office's stock: units with conversions, materials (one of them below its minimum), suppliers,
// entry notes of the last months with their items, and requisitions, one item charged to a client as a
// variable service of copies.
void vEscDemoEstoque(nDMConexao& con, const SuiteDemoOptions& opt);
