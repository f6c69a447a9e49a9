#pragma once
#include <QString>
#include <vector>

class nDMConexao;

// Classification texts of a plan (tasks, cost items): groups of digits separated by ".", shaped by a
// mask of the same form ("9.99.999": three levels of 1, 2 and 3 digits).

// Valid plan mask: groups of '9' (or digits, '#', 'X') separated by single "."; no empty group.
bool ValidarMascaraPlanoContas(const QString& mascara);
// Puts typed text into the mask's shape. Text with separators ("." or ","): each group is a number,
// left-padded with zeros to its level's width ("1.1" -> "1.01" under "9.99"); a group wider than its
// level keeps its last digits after dropping leading zeros only when they fit, otherwise it is cut.
// Text of digits only fills the levels in order, the last one left-padded ("1011" -> "1.01.001" under
// "9.99.999"). Groups beyond the mask's levels are dropped. An empty mask returns the text trimmed.
// Characters other than digits, "." and "," raise EnError.
QString FormatarClassificacao(const QString& mascara, const QString& texto);
// A stored classification brought to another mask: its levels are the groups between its "." (a text
// without "." is a single first-level group, never spread over levels as typed digits would be).
QString FormatarClassificacaoGravada(const QString& mascara, const QString& classificacao);
// Typing help for the classification editor, called on key up with the editor's text (the key
// already in it): a digit that completes a level appends the separator; a digit beyond a level's
// width moves to the next level; a separator key ("," "." and the keypad keys) pads the level with
// zeros and starts the next one; nothing goes past the mask. Keys: virtual key codes 48-57, 96-105
// (digits), 110, 188, 190, 194 (separators); any other key returns the text as it is.
QString ControlarDigitoClassificacao(int key, const QString& texto, const QString& mascara);
// Number of levels of a classification or mask ("1.01" -> 2; "" -> 0).
int NivelClassificacao(const QString& classificacao);

// Checks a plan kept in one table as a tree by classification: every analytic or heading entry has its
// heading one level up, a classification exists once, headings with subordinates cannot be deleted or
// moved. Type values given to the checks are 0 heading, 1 analytic (the type column minus one).
// Errors are EnError with the configured message.
class TnClassification {
public:
    QString Classificacao;     // classification column
    QString TipoConta;         // type column (1 heading, 2 analytic in the table)
    QString ChaveLocal;        // key column
    QString NomeTabela;
    bool PrimeiroNivel1 = false;          // first-level classifications must be "1"
    bool PrimeiroNivelAnalitico = false;  // first-level entries may be analytic

    QString MsgTituloExistente = QStringLiteral("Conta existente!");
    QString MsgFaltaTituloNivelAnterior = QStringLiteral("Falta conta título nivel anterior!");
    QString MsgCom1NivelDevemSerTitulo = QStringLiteral("Contas c/ 1 nível devem ser Título!");
    QString MsgFaltaTitulo = QStringLiteral("Falta conta título!");
    QString MsgNaoEncontrada = QStringLiteral("Conta não encontrada!");
    QString MsgAnaliticaSinteticaIgual = QStringLiteral("Classificação já existe para conta título!");
    QString MsgComSubordinadasNoPlano = QStringLiteral("Conta com subordinadas no plano!");
    QString MsgPrimeiroNivel1 = QStringLiteral("Contas de 1º nível devem ser 1!");

    void setConexao(nDMConexao* con) { m_con = con; }
    nDMConexao* conexao() const { return m_con; }
    // Activating loads the plan from the table (Refresh); deactivating forgets it.
    void setActive(bool on);
    bool Active() const { return m_active; }
    void Refresh();

    // chave: the record's key as text; empty for a new record.
    void CheckInsert(const QString& classificacao, int tipo, const QString& chave = {}) const;
    void CheckUpdate(const QString& classificacao, int tipo, const QString& chave) const;
    void CheckDelete(const QString& chave) const;
    // In-memory copy of the plan: after a post (replaces the entry of the same key) and after a delete.
    void Append(const QString& classificacao, const QString& chave, int tipo);
    void SincroDeletar(const QString& chave);

    struct Entry {
        QString classificacao;
        QString chave;
        int tipo;   // 0 heading, 1 analytic
    };
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    void checkActive() const;
    void checkPlacement(const QString& classificacao, int tipo, const QString& chave) const;
    const Entry* byKey(const QString& chave) const;
    const Entry* byClassif(const QString& classificacao, const QString& exceptKey) const;
    bool hasSubordinates(const QString& classificacao, const QString& exceptKey = {}) const;

    nDMConexao* m_con = nullptr;
    bool m_active = false;
    std::vector<Entry> m_entries;
};
