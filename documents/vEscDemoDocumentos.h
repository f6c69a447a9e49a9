#pragma once

class nDMConexao;
struct SuiteDemoOptions;

// The demo office's documents: the usual certificates and licences as document types, the types each
// branch must hold, and for each of them the requests and the issued documents of the year, the latest
// still valid, some about to expire after the reference month with their renewal requested or pending.
void vEscDemoDocumentos(nDMConexao& con, const SuiteDemoOptions& opt);
