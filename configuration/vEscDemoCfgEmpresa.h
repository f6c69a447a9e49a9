#pragma once
#include "SuiteDemo.h"

// Profit margin and complexity of each demo client company.
void vEscDemoCfgEmpresa(nDMConexao& con, const SuiteDemoOptions& opt);
