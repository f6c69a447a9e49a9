#pragma once
class nDMConexao;
struct SuiteDemoOptions;
// The demo office's departments: one per counted suite module, plus administration, summing to 100%.
void vEscDemoDepartamentos(nDMConexao& con, const SuiteDemoOptions& opt);
