/*
 * Registers the table definitions before bringing the database up to them, then seeds the first
 * user and the system options row inside one transaction that is committed last.
 */
#include "vEscInit.h"
#include "vEscSchema.h"
#include "SuiteOpcoes.h"
#include "nDMConexao.h"
#include "nSchema.h"
#include "nUsuarios.h"

void vescInitDatabase(nDMConexao& con)
{
    vescRegisterSchema();
    nSchema::instance().createOrUpgrade(con);

    nTransaction tx(con);
    bool semUsuarios = false;
    {
        nQuery q(con, QStringLiteral("select count(*) N from USUARIO"));
        q.exec();
        semUsuarios = q.next() && q.asInt(QStringLiteral("N")) == 0;
    }
    if (semUsuarios)
        nGarantirAdministrador(con);
    suiteGarantirOpcaoSistema(con);
    tx.commit();
}
