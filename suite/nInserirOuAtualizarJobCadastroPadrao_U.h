#pragma once
#include <QString>
#include <vector>

class nDMConexao;

// The suite's standard registration jobs (table JOBCADASTRO): jobs that the suite's scheduler runs by
// class name. After each conversion of the database the standard list is inserted or updated; jobs
// added by the office are left alone.
struct nJobCadastroPadrao {
    int codigo;
    QString descricao;
    QString classe;   // registered class the job runs
};

class TnInserirOuAtualizarJobCadastroPadrao {
public:
    static const std::vector<nJobCadastroPadrao>& JobsPadrao();
    // Inserts the missing standard jobs and rewrites the description and class of the existing ones,
    // in one transaction. Returns how many rows were inserted or changed.
    static int Executar(nDMConexao& con);
};
