#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

class TnpqPowerParam;
class TnpqParamItem;
class QFormLayout;
class QLabel;

// The parameter panel of a process (and of the period dialog): one labelled control per visible
// item, in the items' Position order, by CtrlType. Values go from the controls to the items as soon as
// the user leaves or changes a control, so the module's change hook runs at once; states (enabled,
// visible, required) and values are shown again after every change.
class nPainelParametros : public QWidget {
    Q_OBJECT
public:
    explicit nPainelParametros(TnpqPowerParam& params, QWidget* parent = nullptr);

    // Builds the controls (again) from the items.
    void DisplayParamsMake();
    // Shows the items' values and states in the controls.
    void DisplayParamsLoad();
    // Takes every control's value into its item; EnParam (on that item) when a text is refused.
    void DisplayParamsSave();
    void SalvarControle(const QString& alias);

    QWidget* controle(const QString& alias) const;
    QLabel* rotulo(const QString& alias) const;
    QStringList aliases() const { return m_ordem; }
    // A parameter's label text.
    static QString rotuloDe(const TnpqParamItem& item);

    // Called for each control built (the window registers it for EdFindFieldControl).
    std::function<void(const QString& alias, QWidget* controle, QLabel* rotulo)> onControleCriado;
    // A refused value typed by the user.
    std::function<void(const std::exception& e)> onErro;
    // The lookup button of a Consult item: the window opens the consultation and returns the text to set
    // (empty: nothing chosen).
    std::function<QString(TnpqParamItem& item)> onConsultar;

signals:
    void parametroAlterado(const QString& alias);

private:
    QWidget* criarControle(TnpqParamItem& item);
    void alterado(const QString& alias);
    TnpqPowerParam& m_params;
    QFormLayout* m_form = nullptr;
    QHash<QString, QPointer<QWidget>> m_controles;
    QHash<QString, QPointer<QLabel>> m_rotulos;
    QStringList m_ordem;
    bool m_carregando = false;
    QObject* m_enter;
};
