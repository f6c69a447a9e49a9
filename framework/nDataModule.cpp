#include "nDataModule.h"
#include "nAplicacao.h"
#include "nDMConexao.h"

TnDataModule::TnDataModule(QObject* parent) : QObject(parent) {}
TnDataModule::~TnDataModule() = default;

QString TnDataModule::ClassName() const
{
    return QString::fromLatin1(metaObject()->className());
}

nDMConexao& TnDataModule::conexao() const
{
    return m_con ? *m_con : nAplicacao::instance().con();
}
