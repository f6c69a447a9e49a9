#pragma once
#include "TnFrmPowerParam.h"

class TvEscDPBaixarTarefas;
class QMenu;

// "Baixar Múltiplas Tarefas": the process window with the movement check list filling it, its pop-up
// menu (tick all, untick all, build, save), the list built when leaving "Ordenação" with Tab or Enter,
// the execute action saving and enabled only while ticks are unsaved, and a question before closing
// with unsaved ticks.
class TvEscFPBaixarTarefas : public TnFrmPowerParam {
    Q_OBJECT
public:
    explicit TvEscFPBaixarTarefas(nDMPtr<TvEscDPBaixarTarefas> dm, QWidget* parent = nullptr);
    ~TvEscFPBaixarTarefas() override;

    TvEscDPBaixarTarefas* baixar() const { return m_baixar; }
    // The list's pop-up menu (the module's items).
    QMenu* menuLista();
    // Shows the module's list and the save state again (entries, ticks, execute action).
    void AtualizarLista();

protected:
    void Montar() override;
    void ExecutarAcaoModulo(const std::function<void()>& f) override;
    bool PodeFechar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void operar(const std::function<void()>& f);
    TvEscDPBaixarTarefas* m_baixar;
};
