#pragma once
#include <functional>

class nDMConexao;

// Event run after each conversion of the database (creation or upgrade by the program's init): the
// program installs the suite's standard registration jobs there. Empty by default.
using nEventoConversao = std::function<void(nDMConexao& con)>;
extern nEventoConversao FDepoisConverter;

// Runs FDepoisConverter when one is installed.
void nExecutarDepoisConverter(nDMConexao& con);
