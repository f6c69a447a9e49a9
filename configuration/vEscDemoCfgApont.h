#pragma once
struct SuiteDemoOptions;
class nDMConexao;

// Demo office step "apontamentos": metering configurations 1 ("Padrão Escritório": every family, managerial
// entries, cash-account consolidation, services per kind of record) and 2 ("Contabilidade e Fiscal por
// Filial": double entry, per establishment, typing time), and the reference month's records of the suite
// modules that the calculation counts.
void vEscDemoApontamentos(nDMConexao& con, const SuiteDemoOptions& opt);
