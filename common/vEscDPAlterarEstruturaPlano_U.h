#pragma once
#include "TnDMPowerParam.h"

// The texts a plan's structure change shows (the task and cost plans have their own).
struct vEscMensagensEstrutura {
    QString Inexistente, MascNaoInformada, MascMaior, MascFormatoInvalido, MascIgual, Atencao, Confirmacao,
        Executar, ErroFormato, QuebraEstrutura, Resultado, ErroFinal;
};

// Where a plan lives: its table, key and classification columns, and the system option of its mask.
struct vEscPlanoEstrutura {
    QString tabela;
    QString chave;
    QString classificacao;
    QString opcaoMascara;
    vEscMensagensEstrutura msg;
};

// Structure change of a classified plan: re-formats every classification to a new mask that changes only
// the widths of the levels, and stores the mask. All or nothing.
class TvEscDPAlterarEstruturaPlano : public TnDMPowerParam {
    Q_OBJECT
public:
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    int alteradas() const { return m_alteradas; }

protected:
    explicit TvEscDPAlterarEstruturaPlano(vEscPlanoEstrutura plano, QObject* parent = nullptr);

private:
    QVariant mascaraAtual();

    vEscPlanoEstrutura m_plano;
    int m_alteradas = 0;
};
