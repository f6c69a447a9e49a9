#pragma once
#include "nAction.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class nDMConexao;

// The rights administration ("Direitos de Usuários", administrator only): the user chosen above, the
// tree of the actions under rights control by category (the menu entries of every registered class and
// the libraries' extra rights), a tick per granted right; "Salvar" keeps the changes in DIREITOUSUARIO.
class TnFrmDireitosUsuario : public QDialog {
    Q_OBJECT
public:
    // EnError when the connection's user is not the administrator.
    TnFrmDireitosUsuario(nDMConexao& con, const TnActionList& acoes, QWidget* parent = nullptr);

    int Usuario() const;              // the user shown; 0 when there is none
    void SetUsuario(int codigo);      // shows that user's rights (asks first when there are changes)
    QTreeWidgetItem* Item(const QString& nomeAcao) const;   // the tick of one right; null when absent
    bool Alterado() const;            // ticks differ from what is stored
    void Salvar();                    // stores the changed ticks of the user shown

    // Opens it from the main window (a message instead when the user may not).
    static void Abrir(QWidget* parent);

private:
    void carregar();
    nDMConexao& m_con;
    QComboBox* m_usuarios;
    QTreeWidget* m_arvore;
    QPushButton* m_salvar;
    QMap<QString, QTreeWidgetItem*> m_itens;   // action name -> its tick
    QMap<QString, bool> m_gravado;             // action name -> granted as stored
    int m_mostrado = 0;
};
