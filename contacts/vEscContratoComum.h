#pragma once

class TnDMClientDataSet;
class nIForm;

// Pieces shared by the corporate-record registrations (contract types, social contracts and their
// partners, contract templates, minutes) and their consultations.

// Fields of each table, as the registration and its consultation show them (the consultations leave
// the rich-text memo out of their rows).
void vEscCamposTipoContrSocial(TnDMClientDataSet& dm);
void vEscCamposContratoSocial(TnDMClientDataSet& dm);
void vEscCamposContrSocialSocio(TnDMClientDataSet& dm);
void vEscCamposModeloContrato(TnDMClientDataSet& dm);
void vEscCamposAtaSocio(TnDMClientDataSet& dm);

// A registration window that opens browsing: a record the window would start with is dropped.
void vEscAbrirNavegando(TnDMClientDataSet& dm, nIForm* form);
