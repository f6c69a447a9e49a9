#pragma once
#include "TnDMClientDataSet.h"

#include <functional>

// What the contact registrations and consultations share: the field definitions of contacts and
// telephones, and the open lists of contacts with telephones that follow what is posted.

// Kinds of instant messaging and voice over IP a contact may have (0: none).
inline const QStringList vEscNomesMsgInstantanea = {QStringLiteral("Nenhum=0"), QStringLiteral("MSN=1"),
                                                    QStringLiteral("Yahoo=2"), QStringLiteral("ICQ/AIM=3")};
inline const QStringList vEscNomesVozIp = {QStringLiteral("Nenhum=0"), QStringLiteral("Skype=1")};

// Defines the fields `colunas` of CONTATO and CONTATOFONE as the contact screens show them; a column of
// the other table than the module's own is created from that table's declaration (joined selects).
void vEscCamposContato(TnDMClientDataSet& dm, const QStringList& colunas);

// Runs `f` on every open module of that class (the open lists a posted record must reach).
void vEscParaCadaAberto(const QString& className, const std::function<void(TnDMClientDataSet&)>& f);
