/*
 * Answers a request to pick from a consultation with a message that it is unavailable, and returns
 * empty text.
 */
#include "nConsultaUi.h"
#include "nDialogs.h"

QString nEscolherConsulta(const QString& consultClass, const QString& campos, bool multi, const QString& atual,
                          QWidget* parent)
{
    Q_UNUSED(campos);
    Q_UNUSED(multi);
    Q_UNUSED(atual);
    Q_UNUSED(parent);
    nShowMessage(QStringLiteral("Consulta %1 indisponível").arg(consultClass));
    return {};
}
