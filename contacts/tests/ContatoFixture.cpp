/*
 * Prepares and dismantles the database the contact tests run on. SetUp registers the classes, runs
 * the base set-up, creates the schema, fills it and lends the connection to the application
 * object; TearDown takes that connection back before the base fixture ends.
 */
#include "ContatoFixture.h"

#include "SuiteClasses.h"
#include "nAplicacao.h"

void ContatoTest::SetUp()
{
    register_contacts(QStringLiteral("vEscCad"), true);
    suiteRegisterClasses();
    DbTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so this one has to stop by itself
    // before it touches the schema.
    if (IsSkipped())
        return;
    createSchema();
    // Companies come before establishments and contacts before telephones, so each row finds the
    // ones it refers to.
    for (const char* sql : {
             "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Contábil Modelo')",
             "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (1, 1, 'Matriz')",
             "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (1, 2, 'Filial Centro')",
             "insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (1, 'Administrador')",
             "insert into CONTATOTIPO (CODIGOTIPOCONTATO, DESCRTIPOCONTATO, GERARAPONTCUSTO) values (1, 'Consulta', '1')",
             "insert into CONTATOTIPO (CODIGOTIPOCONTATO, DESCRTIPOCONTATO, GERARAPONTCUSTO) values (2, 'Cortesia', '0')",
             "insert into CONTATOFORMA (CODIGOFORMACONTATO, DESCRFORMACONTATO) values (1, 'Telefone')",
             "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA, CODIGOESTAB, EMAIL, MSGINSTANTANEA, VOZIP) "
             "values (1, 'Ana Souza', 1, 1, 'ana@modelo.com.br', 0, 0)",
             "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, MSGINSTANTANEA, VOZIP) values (2, 'Bruno Lima', 0, 0)",
             "insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE, RAMAL) values (1, 11, 33331000, 0)",
             "insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE, RAMAL, OBSERVFONECONTATO) values (1, 11, 988882000, 0, 'Celular')",
         })
        con().exec(QString::fromUtf8(sql));
    con().setCodigoUsuario(1);
    // Modules created by class name inside the hooks use the application's connection.
    nAplicacao::instance().setConexao(&con());
}

void ContatoTest::TearDown()
{
    // Runs even after a skipped SetUp, when no connection was set.
    nAplicacao::instance().setConexao(nullptr);
    DbTest::TearDown();
}
