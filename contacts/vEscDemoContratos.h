#pragma once

class nDMConexao;
struct SuiteDemoOptions;

// The demo office's corporate records: the three contract types, two contract templates, each client
// company's social contract (and for some an amendment) with its partners' quotas, and the minutes of
// the partners' meetings of the last months, their text with formula placeholders.
void vEscDemoContratos(nDMConexao& con, const SuiteDemoOptions& opt);
