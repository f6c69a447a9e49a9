/*
 * Runs the standard registration jobs after a conversion, through a function pointer set during
 * static initialisation, before any explicit call.
 */
#include "vEscJobCadastro_U.h"
#include "nConversao.h"
#include "nInserirOuAtualizarJobCadastroPadrao_U.h"

void TvEscJobCadastro::DepoisConverter(nDMConexao& sender)
{
    TnInserirOuAtualizarJobCadastroPadrao::Executar(sender);
}

namespace {
// Unit initialisation: install the after-conversion step.
const bool g_instalado = [] {
    FDepoisConverter = &TvEscJobCadastro::DepoisConverter;
    return true;
}();
} // namespace
