#pragma once

class nDMConexao;

// After each conversion of the database, the suite's standard registration jobs are inserted or
// updated. Loading this unit installs DepoisConverter as the framework's FDepoisConverter.
class TvEscJobCadastro {
public:
    static void DepoisConverter(nDMConexao& sender);
};
