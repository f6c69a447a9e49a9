#include "nDataModule.h"
#include "nAplicacao.h"
#include "nDMConexao.h"

TnDataModule::TnDataModule(QObject* parent) : QObject(parent) {}
TnDataModule::~TnDataModule() = default;

nDMConexao& TnDataModule::conexao() const
{
    return m_con ? *m_con : nAplicacao::instance().con();
}
