#pragma once
#include <QString>

class TnDMClientDataSet;
class nDMConexao;

// Pieces shared by the document registrations, their consultations and the document processes.

// Fields of each document table, as the registration and its consultation show them.
void vEscCamposTipoDocto(TnDMClientDataSet& dm);
void vEscCamposDoctoEstab(TnDMClientDataSet& dm);
void vEscCamposDoctoSolic(TnDMClientDataSet& dm);
void vEscCamposDoctoEmit(TnDMClientDataSet& dm);

// The address a document type's web page opens: empty for an empty page, "http://" put in front of a
// bare address, an address that names its scheme ("https://...") as it is.
QString vEscEnderecoPaginaInternet(const QString& pagina);

// The link of a document type to a branch, as the document processes insert it.
inline constexpr const char* vEscInsertDoctoEstab =
    "insert into DOCTOESTAB ( CODIGOEMPRESA ,CODIGOESTAB ,CODIGOTIPODOCTO ) values ( :pCodigoEmpresa ,:pCodigoEstab ,"
    ":pCodigoDocto ) ";
