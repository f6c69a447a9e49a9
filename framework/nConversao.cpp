/*
 * Holds one process-wide conversion hook and calls it when set.
 */
#include "nConversao.h"

nEventoConversao FDepoisConverter;

void nExecutarDepoisConverter(nDMConexao& con)
{
    if (FDepoisConverter)
        FDepoisConverter(con);
}
