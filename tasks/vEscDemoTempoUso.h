#pragma once
#include "SuiteDemo.h"

// The demo office's activities, their assignment to program objects, form types and three months of
// measured and typed time and of printings.
void vEscDemoTempoUso(nDMConexao& con, const SuiteDemoOptions& opt);
