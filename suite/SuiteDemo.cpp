/*
 * Fills a new database with a reproducible demonstration office: reference tables, holidays,
 * staff, client companies, individuals, and a year of invoices with their receipts.
 * suiteGerarEscritorioDemo checks the options and the database, then runs Gerador, the user rights
 * and the registered steps inside one transaction. Gerador works in a fixed order, because later
 * sections use what earlier ones left in its members, such as the national holidays and the
 * clients. Random values come from SuiteDemoRandom, one named stream per section, so equal options
 * lead to equal draws. suiteRegisterDemoStep lets further data be added without changing the
 * generator.
 */
#include "SuiteDemo.h"
#include "SuiteFeriados.h"
#include "SuiteOpcoes.h"
#include "nDMConexao.h"
#include "nDecimal.h"
#include "nExceptions.h"
#include "nUsuarios.h"
#include "nDireitos.h"
#include "nRegistry.h"
#include "SuiteDireitos.h"

#include <QSet>
#include <QVector>
#include <algorithm>
#include <vector>

// ------------------------------------------------------------------ options and random numbers

QDate SuiteDemoOptions::firstDay() const
{
    // Start of the twelve-month window that ends in the reference month: month 3 of 2024 gives
    // 2023-04-01. Counting from day 1 keeps addMonths from clipping a day that a shorter month
    // lacks.
    return QDate(year, month, 1).addMonths(-11);
}

QDate SuiteDemoOptions::lastDay() const
{
    const QDate d(year, month, 1);
    return QDate(year, month, d.daysInMonth());
}

namespace {

quint64 hashName(const QString& name)
{
    quint64 h = 1469598103934665603ull;   // FNV-1a
    for (char c : name.toUtf8()) {
        // The cast keeps bytes above 127, as in accented letters, from being sign-extended where
        // char is signed; the hash would otherwise depend on the platform.
        h ^= quint8(c);
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

// Mixing the name into the seed gives each stream a sequence of its own. A draw added to one
// section therefore leaves the sequences of the others unchanged, while the same seed and name
// repeat the same numbers.
SuiteDemoRandom::SuiteDemoRandom(const SuiteDemoOptions& opt, const QString& stream)
    : m_state(opt.seed ^ hashName(stream))
{
}

// SplitMix64: the state moves by a fixed step, once per call, and the shifts and multiplications
// mix a copy of it. The arithmetic is meant to wrap around, which unsigned types allow.
quint64 SuiteDemoRandom::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends are included: between(0, 99) has a span of 100 and returns next() % 100. A
// single-value or reversed range returns lo without drawing, so such a call does not move the
// sequence on.
int SuiteDemoRandom::between(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    // Computed in 64 bits because hi - lo + 1 can exceed int.
    const quint64 span = quint64(qint64(hi) - qint64(lo) + 1);
    return int(qint64(lo) + qint64(next() % span));
}

// Of the values 0 to 99, as many as percent lie below the limit: 0 is never true and 100 always
// is. One number is drawn in either case.
bool SuiteDemoRandom::chance(int percent)
{
    return between(0, 99) < percent;
}

// ------------------------------------------------------------------ registered steps

namespace {

// The name is the key for replacing and removing a step, and it appears in the error text when the
// step fails.
struct StepEntry {
    QString name;
    SuiteDemoStep step;
};

// Created on first use, so a step can be registered while another source file initialises its
// globals, whatever the order of that initialisation. The vector keeps the order of registration,
// which is the order of execution.
std::vector<StepEntry>& registry()
{
    static std::vector<StepEntry> r;
    return r;
}

} // namespace

// A name is held once. Registering it again swaps the function but keeps the original position, so
// a step that others depend on still runs before them.
void suiteRegisterDemoStep(const QString& name, SuiteDemoStep step)
{
    for (auto& e : registry())
        if (e.name == name) {
            e.step = std::move(step);
            return;
        }
    registry().push_back({name, std::move(step)});
}

void suiteUnRegisterDemoStep(const QString& name)
{
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const StepEntry& e) { return e.name == name; }), r.end());
}

QStringList suiteDemoSteps()
{
    QStringList names;
    for (const auto& e : registry())
        names << e.name;
    return names;
}

// ------------------------------------------------------------------ the generator

namespace {

QString txt(const char* s)
{
    return QString::fromUtf8(s);
}

// An amount given in hundredths: 120000 becomes 1200.00. The tax rates use it too, where 65 stands
// for 0.65 percent.
nDecimal centavos(long long c)
{
    return nDecimal::fromUnits(c, 2);
}

// A prepared insert into one table whose parameters are named after the columns.
class Insert {
public:
    // For columns A and B the text becomes insert into T (A, B) values (:A, :B). Table and column
    // names go into the SQL as they are, so they must be plain identifiers; the values are bound.
    Insert(nDMConexao& con, const QString& table, const QStringList& columns)
        : m_q(con, QStringLiteral("insert into %1 (%2) values (:%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                          columns.join(QStringLiteral(", :"))))
    {
    }
    // Returns the object so that a row reads as one chain of set calls closed by run. The column
    // has to be one of those given to the constructor, since the statement has no other
    // parameters.
    template <typename T>
    Insert& set(const QString& column, const T& value)
    {
        m_q.bind(column, value);
        return *this;
    }
    // Unset columns go in as null.
    void run()
    {
        // The bindings are dropped after the insert so that a value from one row cannot reach the
        // next. Rows that fill different columns depend on it, such as the companies and
        // individuals in CLIENTE.
        m_q.exec();
        m_q.clearBindings();
    }

private:
    nQuery m_q;
};

QVariant nulo()
{
    return QVariant();
}

// Pads with zeros on the left and does not cut: digitos(42, 4) gives 0042, while a number longer
// than largura keeps all its digits.
QString digitos(long long v, int largura)
{
    return QStringLiteral("%1").arg(v, largura, 10, QChar('0'));
}

// Modulo 11 check digit over the first n characters of s, which must be digits. A remainder of 0
// or 1 gives 0, because 11 - r would be 11 or 10, which is not a single digit.
int digitoVerificador(const QString& s, const int* pesos, int n)
{
    int soma = 0;
    for (int i = 0; i < n; ++i)
        soma += s[i].digitValue() * pesos[i];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// CNPJ of branch `filial` of the company root (eight digits), with its check digits.
QString cnpj(int raiz, int filial)
{
    // The second weight table has thirteen entries because the first check digit takes part in the
    // second calculation, so the two appends cannot be swapped. Root 11222333, branch 1: the sum
    // 102 leaves 3, giving 8; the next sum 120 leaves 10, giving 1; the number ends in 000181.
    static const int p1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    QString s = digitos(raiz, 8) + digitos(filial, 4);
    s += QString::number(digitoVerificador(s, p1, 12));
    s += QString::number(digitoVerificador(s, p2, 13));
    return s;
}

// Same scheme as cnpj with nine base digits. Base 123456789: 210 % 11 is 1, so the first check
// digit is 0; then 255 % 11 is 2, so the second is 9, and the result is 12345678909.
QString cpf(int base)
{
    static const int p1[9] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[10] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    QString s = digitos(base, 9);
    s += QString::number(digitoVerificador(s, p1, 9));
    s += QString::number(digitoVerificador(s, p2, 10));
    return s;
}

// Lower-case ASCII letters and digits of a name, for e-mail addresses and web pages.
QString slug(const QString& s)
{
    // Form D splits an accented letter into its base letter and a combining mark; the mark is
    // above 127 and is dropped, as are spaces and punctuation. São Paulo becomes saopaulo.
    QString out;
    for (QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.unicode() < 128 && c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

// Companies and clients refer to a municipality by its position in cidades(), not by codigo.
struct CidadeDemo {
    int codigo;
    const char* nome;
    const char* uf;
    int ddd;
    // Lowest postal code used; addresses add up to 89990 in steps of 10, so São Paulo runs from
    // 1000000 to 1089990.
    int cep;
    int variacaoIss;   // ISS rate of the municipality (IMPOSTO variation)
    int peso;          // share of the companies
    std::vector<SuiteFeriadoFixo> feriados;   // state and municipal holidays
};

// The position in this list also fixes the holiday table number, so inserting or reordering cities
// renumbers those tables. The weights add up to 100, but sorteiaCidade sums them itself and needs
// no particular total.
const std::vector<CidadeDemo>& cidades()
{
    static const std::vector<CidadeDemo> c = {
        {3550308, "São Paulo", "SP", 11, 1000000, 3, 35,
         {{25, 1, "Aniversário de São Paulo"}, {9, 7, "Revolução Constitucionalista"}}},
        {3509502, "Campinas", "SP", 19, 13000000, 2, 15, {{9, 7, "Revolução Constitucionalista"}}},
        {3304557, "Rio de Janeiro", "RJ", 21, 20000000, 3, 10, {{20, 1, "São Sebastião"}, {23, 4, "São Jorge"}}},
        {3106200, "Belo Horizonte", "MG", 31, 30000000, 2, 10,
         {{15, 8, "Assunção de Nossa Senhora"}, {8, 12, "Imaculada Conceição"}}},
        {4106902, "Curitiba", "PR", 41, 80000000, 2, 8, {{8, 9, "Nossa Senhora da Luz dos Pinhais"}}},
        {4314902, "Porto Alegre", "RS", 51, 90000000, 2, 8,
         {{2, 2, "Nossa Senhora dos Navegantes"}, {20, 9, "Revolução Farroupilha"}}},
        {2927408, "Salvador", "BA", 71, 40000000, 3, 7,
         {{2, 7, "Independência da Bahia"}, {8, 12, "Nossa Senhora da Conceição da Praia"}}},
        {4205407, "Florianópolis", "SC", 48, 88000000, 1, 7, {{23, 3, "Aniversário de Florianópolis"}}},
    };
    return c;
}

// Holiday table of a municipality: 1 holds the national holidays only.
int tabelaDaCidade(int indice)
{
    return indice + 2;
}

// nome starts the company name, cnae and descricao go to the establishment, and servico decides
// between ISENTO and a drawn number for the state registration.
struct RamoDemo {
    const char* nome;
    const char* cnae;
    const char* descricao;
    bool servico;
};

const RamoDemo kRamos[] = {
    {"Padaria", "1091-1/02", "Fabricação de produtos de padaria e confeitaria com predominância de produção própria", false},
    {"Comércio de Roupas", "4781-4/00", "Comércio varejista de artigos do vestuário e acessórios", false},
    {"Auto Peças", "4530-7/03", "Comércio a varejo de peças e acessórios novos para veículos automotores", false},
    {"Restaurante", "5611-2/01", "Restaurantes e similares", false},
    {"Transportes", "4930-2/02", "Transporte rodoviário de carga, exceto produtos perigosos e mudanças", true},
    {"Construtora", "4120-4/00", "Construção de edifícios", true},
    {"Farmácia", "4771-7/01", "Comércio varejista de produtos farmacêuticos, sem manipulação de fórmulas", false},
    {"Clínica Odontológica", "8630-5/04", "Atividade odontológica", true},
    {"Mercado", "4712-1/00", "Comércio varejista de mercadorias em geral - minimercados, mercearias e armazéns", false},
    {"Metalúrgica", "2539-0/01", "Serviços de usinagem, tornearia e solda", false},
    {"Papelaria", "4761-0/03", "Comércio varejista de artigos de papelaria", false},
    {"Escola de Idiomas", "8593-7/00", "Ensino de idiomas", true},
    {"Consultoria em TI", "6204-0/00", "Consultoria em tecnologia da informação", true},
    {"Pet Shop", "4789-0/04", "Comércio varejista de animais vivos e de artigos para animais de estimação", false},
    {"Oficina Mecânica", "4520-0/01", "Serviços de manutenção e reparação mecânica de veículos automotores", true},
    {"Imobiliária", "6821-8/01", "Corretagem na compra e venda e avaliação de imóveis", true},
};

const char* const kSobrenomes[] = {"Silva", "Souza", "Oliveira", "Santos", "Pereira", "Costa", "Almeida",
                                   "Ferreira", "Rodrigues", "Lima", "Gomes", "Ribeiro", "Carvalho", "Martins",
                                   "Araújo", "Barbosa", "Rocha", "Dias", "Moreira", "Nunes"};
const char* const kNomes[] = {"Ana", "Bruno", "Carla", "Daniel", "Eduarda", "Fábio", "Gabriela", "Henrique",
                              "Isabela", "João", "Larissa", "Marcos", "Natália", "Otávio", "Paula", "Rafael",
                              "Sabrina", "Tiago", "Vanessa", "Wagner"};
const char* const kNomesMeio[] = {"Beatriz", "Carlos", "Cristina", "Eduardo", "Fernanda", "Luiz", "Maria",
                                  "Paulo", "Regina", "Roberto"};
const char* const kRuas[] = {"das Flores", "Sete de Setembro", "Brasil", "Marechal Deodoro", "XV de Novembro",
                             "Dom Pedro II", "Santos Dumont", "Getúlio Vargas", "Tiradentes", "Barão do Rio Branco"};
const char* const kBairros[] = {"Centro", "Jardim América", "Vila Nova", "Boa Vista", "Santa Cecília",
                                "Distrito Industrial", "São José", "Cidade Nova"};

// Takes the length from the array type, so a list can grow without a separate count; a pointer
// does not compile here.
template <typename T, int N>
constexpr int tamanho(const T (&)[N])
{
    return N;
}

struct NaturezaDemo {
    int codigo;
    const char* descricao;
    const char* sufixo;
    int peso;
};

// The weights must add up to 100, since natureza() draws from 0 to 99. Codes 2135 and 2240 are
// tested by value elsewhere: the first has a single partner, the second another TIPOREGIST.
const NaturezaDemo kNaturezas[] = {
    {2062, "Sociedade Empresária Limitada", "Ltda", 65},
    {2135, "Empresário (Individual)", "ME", 15},
    {2240, "Sociedade Simples Limitada", "Sociedade Simples Ltda", 12},
    {2054, "Sociedade Anônima Fechada", "S.A.", 8},
};

// Office services of the billing side.
enum Servico {
    // The values are written as CODIGOSERVICOESCRIT to the services, contracts and invoice items;
    // a new one needs an entry in kServicos, or precoServico gives it a price of 0.
    ServHonorarios = 1,
    ServFolha = 2,
    ServFiscal = 3,
    ServAlteracao = 4,
    ServCertidoes = 5,
    ServCopias = 6,
    ServIrpf = 7,
    ServFilial = 8,
    ServConsultoria = 9
};

struct ServicoDemo {
    int codigo;
    const char* descricao;
    long long preco;   // cents
};

const ServicoDemo kServicos[] = {
    {ServHonorarios, "Honorários Contábeis", 120000},
    {ServFolha, "Processamento da Folha de Pagamento", 35000},
    {ServFiscal, "Escrituração Fiscal", 40000},
    {ServAlteracao, "Alteração Contratual", 80000},
    {ServCertidoes, "Emissão de Certidões", 6000},
    {ServCopias, "Cópias e Impressões", 50},
    {ServIrpf, "Declaração de Imposto de Renda Pessoa Física", 35000},
    {ServFilial, "Abertura de Filial", 150000},
    {ServConsultoria, "Consultoria Tributária (hora)", 25000},
};

long long precoServico(int codigo)
{
    for (const auto& s : kServicos)
        if (s.codigo == codigo)
            return s.preco;
    return 0;
}

// Taxes of the invoices: ISS by municipality (variations 1-3), federal withholdings.
enum Imposto { ImpIss = 1, ImpIrrf = 2, ImpPis = 3, ImpCofins = 4, ImpCsll = 5 };

struct ImpostoDemo {
    int codigo;
    int variacao;
    const char* descricao;
    long long aliquota;   // percent, 2 decimals
};

const ImpostoDemo kImpostos[] = {
    {ImpIss, 1, "ISS", 200},         {ImpIss, 2, "ISS", 300},           {ImpIss, 3, "ISS", 500},
    {ImpIrrf, 1, "IRRF", 150},       {ImpPis, 1, "PIS Retido", 65},     {ImpCofins, 1, "COFINS Retida", 300},
    {ImpCsll, 1, "CSLL Retida", 100},
};

// A pair missing from the table yields 0, so its tax row would show a zero amount and raise no
// error.
long long aliquota(int codigo, int variacao)
{
    for (const auto& i : kImpostos)
        if (i.codigo == codigo && i.variacao == variacao)
            return i.aliquota;
    return 0;
}

const int kEscritorio = 1;                 // the office as a company of the billing side
const QString kSerieNS = QStringLiteral("A");

// Billed as one invoice line with quantity 1 and valor as its unit price.
struct Contrato {
    int servico;
    nDecimal valor;
    bool anual;   // billed once a year, in April
};

// What the later sections need to know about a client without reading the database back.
// empresas() adds the companies and pessoasEClientes() the individuals; perfil and contratos are
// assigned in the last loop of pessoasEClientes().
struct ClienteDemo {
    int codigo;
    QString nome;
    int cidade;
    bool pessoaJuridica;
    int enquadramento;   // 1 normal, 2 small, 3 micro (companies only)
    int perfil;          // payment behaviour: 0 on time, 1 a little late, 2 late and sometimes not at all
    std::vector<Contrato> contratos;
};

// Writes the office data through m_con, section by section. It opens no transaction itself, so the
// caller's one decides whether the rows stay, and it keeps references to the connection and the
// options, which must outlive it.
class Gerador {
public:
    Gerador(nDMConexao& con, const SuiteDemoOptions& opt) : m_con(con), m_opt(opt) {}

    void run()
    {
        // The order matters: empresas() draws from the accountants counted by contadores(),
        // pessoasEClientes() reads the companies left by empresas(), and faturamento() needs the
        // contracts as well as the holidays loaded by feriados(). The reference rows go first
        // because later rows carry their codes.
        referencias();
        feriados();
        opcoes();
        usuarios();
        contadores();
        empresas();
        pessoasEClientes();
        faturamento();
    }

private:
    // Each call starts the stream afresh, so a section calls it once and passes the generator on
    // by reference; a second call with the same name would repeat the same numbers.
    SuiteDemoRandom rng(const QString& stream) const { return SuiteDemoRandom(m_opt, stream); }

    int escala() const { return m_opt.scale; }

    // dayOfWeek runs from 1, Monday, to 7, Sunday. Only the national holidays count, so a
    // municipal holiday is still a business day here, and before feriados() has run just the
    // weekends are excluded.
    bool diaUtil(const QDate& d) const { return d.dayOfWeek() < 6 && !m_feriadosNacionais.contains(d); }

    // Returns d itself when it is already a business day.
    QDate proximoDiaUtil(QDate d) const
    {
        while (!diaUtil(d))
            d = d.addDays(1);
        return d;
    }

    // Weighted draw: x is reduced by each weight until it falls below zero. With a total of 100
    // and x = 40, São Paulo leaves 5 and Campinas -10, so position 1 is returned. As x starts
    // below the total, the loop finds a city.
    int sorteiaCidade(SuiteDemoRandom& r) const
    {
        int total = 0;
        for (const auto& c : cidades())
            total += c.peso;
        int x = r.between(0, total - 1);
        for (int i = 0; i < int(cidades().size()); ++i) {
            x -= cidades()[i].peso;
            if (x < 0)
                return i;
        }
        return 0;
    }

    QString nomePessoa(SuiteDemoRandom& r, bool completo) const
    {
        QString n = txt(r.pick(kNomes, tamanho(kNomes)));
        if (completo)
            n += ' ' + txt(r.pick(kNomesMeio, tamanho(kNomesMeio)));
        return n + ' ' + txt(r.pick(kSobrenomes, tamanho(kSobrenomes)));
    }

    // Both dates can come out. When ate lies before de the range is reversed and between returns
    // 0, so the result is de.
    QDate dataEntre(SuiteDemoRandom& r, const QDate& de, const QDate& ate) const
    {
        return de.addDays(r.between(0, int(de.daysTo(ate))));
    }

    // States, municipalities, street types, legal natures, issuing bodies, taxes, services, cash.
    void referencias()
    {
        static const char* const estados[][2] = {
            {"AC", "Acre"}, {"AL", "Alagoas"}, {"AP", "Amapá"}, {"AM", "Amazonas"}, {"BA", "Bahia"},
            {"CE", "Ceará"}, {"DF", "Distrito Federal"}, {"ES", "Espírito Santo"}, {"GO", "Goiás"},
            {"MA", "Maranhão"}, {"MT", "Mato Grosso"}, {"MS", "Mato Grosso do Sul"}, {"MG", "Minas Gerais"},
            {"PA", "Pará"}, {"PB", "Paraíba"}, {"PR", "Paraná"}, {"PE", "Pernambuco"}, {"PI", "Piauí"},
            {"RJ", "Rio de Janeiro"}, {"RN", "Rio Grande do Norte"}, {"RS", "Rio Grande do Sul"},
            {"RO", "Rondônia"}, {"RR", "Roraima"}, {"SC", "Santa Catarina"}, {"SP", "São Paulo"},
            {"SE", "Sergipe"}, {"TO", "Tocantins"}};
        Insert est(m_con, "ESTADO", {"SIGLAESTADO", "NOMEESTADO"});
        for (const auto& e : estados)
            est.set("SIGLAESTADO", txt(e[0])).set("NOMEESTADO", txt(e[1])).run();

        Insert mun(m_con, "MUNICIPIO", {"CODIGOMUNICIPIO", "NOMEMUNICIPIO", "SIGLAESTADO"});
        for (const auto& c : cidades())
            mun.set("CODIGOMUNICIPIO", c.codigo).set("NOMEMUNICIPIO", txt(c.nome)).set("SIGLAESTADO", txt(c.uf)).run();

        // Codes follow the position from 1. empresas() draws 1 for the first entry and 2 to 6 for
        // the others, so a change in length has to be matched there.
        static const char* const logradouros[] = {"Rua", "Avenida", "Travessa", "Praça", "Alameda", "Rodovia"};
        Insert log(m_con, "TIPOLOGRADOURO", {"CODIGOTIPOLOGRADOURO", "DESCRTIPOLOGRADOURO"});
        for (int i = 0; i < tamanho(logradouros); ++i)
            log.set("CODIGOTIPOLOGRADOURO", i + 1).set("DESCRTIPOLOGRADOURO", txt(logradouros[i])).run();

        Insert nat(m_con, "NATURJURIDICA", {"CODIGONATURJURIDICA", "DESCRNATURJURIDICA"});
        for (const auto& n : kNaturezas)
            nat.set("CODIGONATURJURIDICA", n.codigo).set("DESCRNATURJURIDICA", txt(n.descricao)).run();

        // The first entry becomes code 1, which socios() writes as the issuing body for each
        // partner.
        static const char* const orgaos[][2] = {{"SSP", "Secretaria de Segurança Pública"},
                                                {"DETRAN", "Departamento de Trânsito"},
                                                {"PF", "Polícia Federal"}};
        Insert org(m_con, "ORGAOEMISSOR", {"CODIGOORGAOEMISSOR", "SIGLAORGAOEMISSOR", "DESCRORGAOEMISSOR"});
        for (int i = 0; i < tamanho(orgaos); ++i)
            org.set("CODIGOORGAOEMISSOR", i + 1).set("SIGLAORGAOEMISSOR", txt(orgaos[i][0]))
                .set("DESCRORGAOEMISSOR", txt(orgaos[i][1])).run();

        // aliquota() reads the same kImpostos, so the stored rates agree with the amounts that
        // faturamento() calculates.
        Insert imp(m_con, "IMPOSTO", {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DESCRIMPOSTO", "ALIQUOTAIMPOSTO"});
        for (const auto& i : kImpostos)
            imp.set("CODIGOIMPOSTO", i.codigo).set("VARIACAOIMPOSTO", i.variacao).set("DESCRIMPOSTO", txt(i.descricao))
                .set("ALIQUOTAIMPOSTO", centavos(i.aliquota)).run();

        Insert srv(m_con, "SERVICOESCRIT", {"CODIGOSERVICOESCRIT", "DESCRSERVICOESCRIT", "VALORSERVICOESCRIT"});
        for (const auto& s : kServicos)
            srv.set("CODIGOSERVICOESCRIT", s.codigo).set("DESCRSERVICOESCRIT", txt(s.descricao))
                .set("VALORSERVICOESCRIT", centavos(s.preco)).run();

        Insert cx(m_con, "FPRCAIXA", {"CODIGOCAIXA", "DESCRCAIXA"});
        cx.set("CODIGOCAIXA", 1).set("DESCRCAIXA", QStringLiteral("Caixa Geral")).run();
    }

    // Table 1 with the national holidays; one table per municipality with its state and municipal ones too.
    void feriados()
    {
        Insert tab(m_con, "TABELAFERIADO", {"CODIGOTABFERIADO", "DESCRTABFERIADO"});
        Insert fer(m_con, "FERIADO", {"CODIGOTABFERIADO", "DATAFERIADO", "DESCRFERIADO"});
        auto grava = [&](int tabela, const QVector<SuiteFeriado>& lista) {
            for (const auto& f : lista)
                fer.set("CODIGOTABFERIADO", tabela).set("DATAFERIADO", f.data).set("DESCRFERIADO", f.descricao).run();
        };
        // Table rows go in before the holidays that carry their codes.
        tab.set("CODIGOTABFERIADO", 1).set("DESCRTABFERIADO", QStringLiteral("Feriados Nacionais")).run();
        for (int i = 0; i < int(cidades().size()); ++i)
            tab.set("CODIGOTABFERIADO", tabelaDaCidade(i))
                .set("DESCRTABFERIADO", QStringLiteral("Feriados de %1 - %2").arg(txt(cidades()[i].nome), txt(cidades()[i].uf)))
                .run();
        // Both end years are included. Due dates in faturamento() can fall after the reference
        // month, so the holidays have to reach beyond it.
        for (int ano = m_opt.firstYear(); ano <= m_opt.lastHolidayYear(); ++ano) {
            const QVector<SuiteFeriado> nacionais = suiteFeriadosNacionais(ano);
            // Kept in memory for diaUtil(), which then needs no query for each date.
            for (const auto& f : nacionais)
                m_feriadosNacionais.insert(f.data);
            grava(1, nacionais);
            for (int i = 0; i < int(cidades().size()); ++i) {
                // A fresh copy for each municipality, so that its local holidays do not carry over
                // to the next one.
                QVector<SuiteFeriado> lista = nacionais;
                QVector<SuiteFeriado> locais;
                for (const auto& f : cidades()[i].feriados)
                    locais.push_back({QDate(ano, f.mes, f.dia), txt(f.descricao)});
                suiteMesclarFeriados(lista, locais);
                grava(tabelaDaCidade(i), lista);
            }
        }
    }

    void opcoes()
    {
        // The update after this call has no where clause and can change rows but not create one,
        // so the options row has to be there first.
        suiteGarantirOpcaoSistema(m_con);
        nQuery up(m_con, QStringLiteral("update OPCAOSISTEMA set MASCCLASSIFTAREFA = :pMascTarefa, "
                                        "MASCCLASSIFCUSTOESCRIT = :pMascCusto, HORADIARIA = :pHoraDiaria, "
                                        "TEMPOOCIOSIDADE = :pOciosidade"));
        up.bind("pMascTarefa", txt(kSuiteMascaraTarefaPadrao))
            .bind("pMascCusto", txt(kSuiteMascaraCustoPadrao))
            .bind("pHoraDiaria", kSuiteHoraDiariaPadrao)
            .bind("pOciosidade", kSuiteTempoOciosidadePadrao)
            .exec();
    }

    // The administrator and the office's staff; a user without a daily target takes the office default.
    void usuarios()
    {
        // Comes before the staff, whose codes start at 2; code 1 is the one empresas() records as
        // the user of the history rows.
        nGarantirAdministrador(m_con);
        SuiteDemoRandom r = rng("usuarios");
        // A 0 means no target of one's own and is stored as null.
        static const int metas[] = {480, 480, 480, 360, 240, 0};
        Insert ins(m_con, "USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO", "NOMEUSUARIOCOMPL", "HORADIARIA", "EMAILUSUARIO"});
        const int n = qMin(8 * escala(), 30000);
        for (int i = 0; i < n; ++i) {
            const int codigo = i + 2;
            // Built from i without random numbers. i = 0 is Ana Silva, i = 1 Bruno Ferreira (index
            // 7), and i = 20 is Ana again but with index 141 % 20 = 1, Souza. With two lists of
            // twenty, the pairs are distinct for the first 400 users and then repeat.
            const QString nome = txt(kNomes[i % tamanho(kNomes)]) + ' '
                                 + txt(kSobrenomes[(i / tamanho(kNomes) + i * 7) % tamanho(kSobrenomes)]);
            const QString completo = nome.section(' ', 0, 0) + ' ' + txt(r.pick(kNomesMeio, tamanho(kNomesMeio))) + ' '
                                     + nome.section(' ', 1);
            const int meta = r.pick(metas, tamanho(metas));
            ins.set("CODIGOUSUARIO", codigo).set("NOMEUSUARIO", nome).set("NOMEUSUARIOCOMPL", completo)
                .set("HORADIARIA", meta > 0 ? QVariant(meta) : nulo())
                .set("EMAILUSUARIO", QStringLiteral("%1.%2@escritoriodemo.com.br")
                                         .arg(slug(nome.section(' ', 0, 0)), slug(nome.section(' ', 1))))
                .run();
        }
    }

    void contadores()
    {
        SuiteDemoRandom r = rng("contadores");
        Insert ins(m_con, "CONTADOR",
                   {"CODIGOCONT", "NOMECONT", "TIPOINSCR", "INSCRFEDERAL", "CRC", "TITULOPROFISSIONAL"});
        // Kept as a member because empresas() draws accountant codes from 1 to this number. Scale
        // 1 gives 3; the cap of 200 is reached at scale 198.
        m_contadores = qMin(2 + escala(), 200);
        for (int i = 1; i <= m_contadores; ++i) {
            const CidadeDemo& c = cidades()[sorteiaCidade(r)];
            // TIPOINSCR 1 goes with a CPF and 2 with a CNPJ, here and in the other tables.
            ins.set("CODIGOCONT", i).set("NOMECONT", nomePessoa(r, true)).set("TIPOINSCR", 1)
                .set("INSCRFEDERAL", cpf(r.between(100000000, 999999999)))
                .set("CRC", QStringLiteral("%1-%2/O-%3").arg(txt(c.uf)).arg(r.between(100000, 399999)).arg(r.between(1, 9)))
                .set("TITULOPROFISSIONAL", i % 3 == 0 ? QStringLiteral("Técnico em Contabilidade") : QStringLiteral("Contador"))
                .run();
        }
    }

    // Client companies with their establishments, partners, general configuration and status history.
    void empresas()
    {
        // One stream serves companies, establishments and partners: a draw added anywhere in the
        // loop shifts the values that follow in all three.
        SuiteDemoRandom r = rng("empresas");
        Insert emp(m_con, "EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA", "RAZAOSOCIALEMPRESA"});
        Insert est(m_con, "ESTAB",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "NOMEFANTASIAESTAB", "CODIGOTIPOLOGRADOURO",
                    "ENDERECOESTAB", "NUMEROENDERECO", "COMPLEMENTOENDERECO", "BAIRROESTAB", "SIGLAESTADO",
                    "CODIGOMUNICIPIO", "CEPESTAB", "DDDFONE", "NUMEROFONE", "DDDFAX", "NUMEROFAX", "NUMEROCXPOSTAL",
                    "SIGLAESTADOCXPOSTAL", "CEPCXPOSTAL", "EMAIL", "PAGINAINTERNET", "DATAINICIOATIV", "TIPOINSCR",
                    "INSCRFEDERAL", "CODIGONATURJURIDICA", "CODIGOATIVFEDERAL", "DESCRATIVFEDERAL", "TIPOREGIST",
                    "NUMEROREGIST", "DATAREGIST", "INSCRESTADUAL", "INSCRMUNICIPAL", "CODIGOTABFERIADO",
                    "VALORNOMINALCOTAS", "CAPITALSOCIAL"});
        Insert soc(m_con, "SOCIO",
                   {"CODIGOEMPRESA", "CODIGOSOCIO", "NOMESOCIO", "TIPOINSCR", "INSCRFEDERAL", "CARGOSOCIO",
                    "CODIGOTIPOLOGRADOURO", "ENDERECOSOCIO", "NUMEROENDERECO", "BAIRROSOCIO", "SIGLAESTADO",
                    "CODIGOMUNICIPIO", "CEPSOCIO", "DDDFONE", "NUMEROFONE", "RAMAL", "EMAIL", "RESPONSAVELLEGAL",
                    "TIPOSOCIO", "PERCENTCOTAS", "QUANTCOTAS", "ASSINARELATORIO", "DATAINICIOSOCIO", "NUMERORG",
                    "CODIGOORGAOEMISSOR", "SIGLAESTADORG", "DECLARAFISICAESCRIT", "QUALIFICACAOSOCIO",
                    "SIGLAESTADONASC", "DATANASCIMENTO", "CODIGOMUNICIPIONASC", "NACIONALIDADE", "GRAUINSTR",
                    "ESTADOCIVIL", "IDADE", "NOMEREPRLEGAL", "INSCRFEDERALREPRLEGAL", "QUALIFREPRLEGAL"});
        Insert cfg(m_con, "CFGEMPRESAGEM",
                   {"CODIGOEMPRESA", "CONTADORRESPCNPJ", "SOCIORESPCNPJ", "TIPOENQUAD", "CONTADORFISCAL"});
        Insert his(m_con, "HISTORICOEMPRESA",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "DATAEVENTO", "TIPOEVENTOHISTORICO", "MOTIVOHISTORICO",
                    "ANOTACOES", "CODIGOUSUARIO", "DATAHORALCTO"});

        const int n = qMin(12 * escala(), 30000);
        // Upper limit for opening dates, 60 days before the first invoiced month: 2023-04-01 gives
        // 2023-01-31. A limit before 1995 would make dataEntre return its start date.
        const QDate fimAbertura = m_opt.firstDay().addDays(-60);
        for (int codigo = 1; codigo <= n; ++codigo) {
            const RamoDemo& ramo = r.pick(kRamos, tamanho(kRamos));
            const NaturezaDemo& nat = natureza(r);
            const QString sobrenome = txt(r.pick(kSobrenomes, tamanho(kSobrenomes)));
            const QString nome = txt(ramo.nome) + ' ' + sobrenome;
            const QString razao = nome + ' ' + txt(nat.sufixo);
            const int cidade = sorteiaCidade(r);
            const int raiz = r.between(10000000, 99999999);
            // About 60 percent of the companies get one establishment; 60 percent of the other 40
            // get two, which makes 24 for two and 16 for three.
            const int estabs = r.chance(60) ? 1 : (r.chance(60) ? 2 : 3);
            const int enquadramento = r.chance(40) ? 1 : (r.chance(50) ? 2 : 3);
            // From 5000 to 1000000 in steps of 5000, which lets the percentages in socios() divide
            // without a remainder.
            const nDecimal capital = nDecimal(r.between(1, 200) * 5000);
            const QDate abertura = dataEntre(r, QDate(1995, 1, 1), fimAbertura);
            const QString dominio = slug(nome) + QStringLiteral(".com.br");

            emp.set("CODIGOEMPRESA", codigo).set("NOMEEMPRESA", nome).set("RAZAOSOCIALEMPRESA", razao).run();

            // Carries the opening date of the previous establishment, so that a branch does not
            // open before the one numbered ahead of it.
            QDate inicioFilial = abertura;
            for (int e = 1; e <= estabs; ++e) {
                // The head office is in the company's city, and the short circuit draws nothing
                // for it. A branch stays there half the time; otherwise a city is drawn, which can
                // be the same one.
                const int cid = (e == 1 || r.chance(50)) ? cidade : sorteiaCidade(r);
                const CidadeDemo& c = cidades()[cid];
                const QString bairro = txt(r.pick(kBairros, tamanho(kBairros)));
                if (e > 1)
                    inicioFilial = dataEntre(r, inicioFilial, fimAbertura);
                // Drawn once before the row so that the fax area code and number are both filled
                // or both null; temCaixa does the same for the three post-office box columns.
                const bool temFax = r.chance(40);
                const bool temCaixa = r.chance(10);
                // Optional columns vary by percentage, so the data holds filled and empty cases:
                // the trade name is null in about 20 percent of the rows and the street number 0
                // in 5. The holiday table is that of the establishment's own city, except for some
                // 10 percent that use table 1.
                est.set("CODIGOEMPRESA", codigo).set("CODIGOESTAB", e)
                    .set("NOMEESTAB", e == 1 ? razao : QStringLiteral("%1 - Filial %2").arg(razao).arg(e))
                    .set("NOMEFANTASIAESTAB", r.chance(20) ? nulo() : QVariant(e == 1 ? nome : nome + ' ' + bairro))
                    .set("CODIGOTIPOLOGRADOURO", r.chance(60) ? 1 : r.between(2, 6))
                    .set("ENDERECOESTAB", txt(r.pick(kRuas, tamanho(kRuas))))
                    .set("NUMEROENDERECO", r.chance(5) ? 0 : r.between(1, 2500))
                    .set("COMPLEMENTOENDERECO", r.chance(30) ? QVariant(QStringLiteral("Sala %1").arg(r.between(1, 40))) : nulo())
                    .set("BAIRROESTAB", bairro).set("SIGLAESTADO", txt(c.uf)).set("CODIGOMUNICIPIO", c.codigo)
                    .set("CEPESTAB", c.cep + r.between(0, 8999) * 10)
                    .set("DDDFONE", c.ddd).set("NUMEROFONE", r.between(30000000, 39999999))
                    .set("DDDFAX", temFax ? QVariant(c.ddd) : nulo())
                    .set("NUMEROFAX", temFax ? QVariant(r.between(30000000, 39999999)) : nulo())
                    .set("NUMEROCXPOSTAL", temCaixa ? QVariant(QString::number(r.between(100, 9999))) : nulo())
                    .set("SIGLAESTADOCXPOSTAL", temCaixa ? QVariant(txt(c.uf)) : nulo())
                    .set("CEPCXPOSTAL", temCaixa ? QVariant(c.cep + r.between(0, 8999) * 10) : nulo())
                    .set("EMAIL", (e == 1 ? QStringLiteral("contato@") : QStringLiteral("filial%1@").arg(e)) + dominio)
                    .set("PAGINAINTERNET", r.chance(50) ? QVariant(QStringLiteral("www.") + dominio) : nulo())
                    .set("DATAINICIOATIV", inicioFilial).set("TIPOINSCR", 2).set("INSCRFEDERAL", cnpj(raiz, e))
                    .set("CODIGONATURJURIDICA", nat.codigo).set("CODIGOATIVFEDERAL", txt(ramo.cnae))
                    .set("DESCRATIVFEDERAL", txt(ramo.descricao))
                    .set("TIPOREGIST", nat.codigo == 2240 ? 2 : 1)
                    .set("NUMEROREGIST", digitos(r.between(100000000, 999999999), 11))
                    .set("DATAREGIST", inicioFilial.addDays(-r.between(5, 40)))
                    .set("INSCRESTADUAL", ramo.servico ? QStringLiteral("ISENTO")
                                                       : digitos(r.between(100000000, 999999999), 12))
                    .set("INSCRMUNICIPAL", digitos(r.between(1000000, 9999999), 8))
                    .set("CODIGOTABFERIADO", r.chance(10) ? 1 : tabelaDaCidade(cid))
                    .set("VALORNOMINALCOTAS", nDecimal(1)).set("CAPITALSOCIAL", capital)
                    .run();
                his.set("CODIGOEMPRESA", codigo).set("CODIGOESTAB", e).set("DATAEVENTO", inicioFilial)
                    .set("TIPOEVENTOHISTORICO", 1).set("MOTIVOHISTORICO", 1)
                    .set("ANOTACOES", e == 1 ? QStringLiteral("Início das atividades") : QStringLiteral("Abertura de filial"))
                    .set("CODIGOUSUARIO", 1).set("DATAHORALCTO", QDateTime(inicioFilial, QTime(9, 0)))
                    .run();
            }

            socios(r, soc, codigo, nat, cidade, capital, abertura);
            // SOCIORESPCNPJ can be 1 for any company because socios() creates at least one partner
            // and numbers from 1. The accountants are drawn from the codes stored by contadores().
            cfg.set("CODIGOEMPRESA", codigo).set("CONTADORRESPCNPJ", r.between(1, m_contadores)).set("SOCIORESPCNPJ", 1)
                .set("TIPOENQUAD", enquadramento).set("CONTADORFISCAL", r.between(1, m_contadores)).run();

            ClienteDemo cli;
            cli.codigo = codigo;
            cli.nome = razao;
            cli.cidade = cidade;
            cli.pessoaJuridica = true;
            cli.enquadramento = enquadramento;
            // The CNPJ is that of establishment 1, the one the client row refers to. The phone is
            // a new draw, separate from the one in ESTAB.
            m_empresas.push_back({codigo, razao, cnpj(raiz, 1), cidadeFone(cidade, r)});
            m_clientes.push_back(cli);
        }
    }

    // What a company hands on to its client and financial person rows; fone is area code and
    // number.
    struct EmpresaDemo {
        int codigo;
        QString razao;
        QString cnpj;
        std::pair<int, int> fone;
    };

    std::pair<int, int> cidadeFone(int cidade, SuiteDemoRandom& r) const
    {
        return {cidades()[cidade].ddd, r.between(30000000, 39999999)};
    }

    // Same method as sorteiaCidade with a fixed total: x = 70 minus 65 leaves 5, minus 15 falls
    // below zero, and the individual entrepreneur is returned. The last return would serve weights
    // that add up to less than 100.
    const NaturezaDemo& natureza(SuiteDemoRandom& r) const
    {
        int x = r.between(0, 99);
        for (const auto& n : kNaturezas) {
            x -= n.peso;
            if (x < 0)
                return n;
        }
        return kNaturezas[0];
    }

    // Partners: one holder for an individual entrepreneur, up to three partners otherwise, whose quotas
    // add up to 100 %; sometimes the third one is a minor with a legal representative.
    void socios(SuiteDemoRandom& r, Insert& soc, int empresa, const NaturezaDemo& nat, int cidade, const nDecimal& capital,
                const QDate& abertura)
    {
        // Row 0 is for one partner, rows 1 to 3 for two and rows 4 to 5 for three. The choice of
        // pct depends on this order, so a new split must go into its group with the limits
        // adjusted.
        static const int divisoes[][3] = {{100, 0, 0}, {50, 50, 0}, {60, 40, 0}, {70, 30, 0}, {40, 30, 30}, {50, 25, 25}};
        const int n = nat.codigo == 2135 ? 1 : r.between(2, 3);
        const int* pct = divisoes[n == 1 ? 0 : (n == 2 ? r.between(1, 3) : r.between(4, 5))];
        const CidadeDemo& c = cidades()[cidade];
        QString primeiro;
        QString cpfPrimeiro;
        for (int s = 1; s <= n; ++s) {
            const QString nome = nomePessoa(r, true);
            const QString doc = cpf(r.between(100000000, 999999999));
            // The chance is drawn for the third partner alone, so smaller companies use fewer
            // numbers. A minor can name the first partner as representative because primeiro and
            // cpfPrimeiro are set in the first pass.
            const bool menor = s == 3 && r.chance(30);
            const nDecimal percentual(pct[s - 1]);
            // With a quota value of 1, set in empresas(), the number of quotas equals the
            // partner's part of the capital: 50000 at 30 percent gives 15000.
            const nDecimal cotas = (capital * percentual).divide(nDecimal(100), 3);
            // The first partner is the legal representative and signs the reports. IDADE takes a
            // code, 2 for a minor and 1 otherwise, not a number of years; the three representative
            // columns are filled for minors and null for the others.
            soc.set("CODIGOEMPRESA", empresa).set("CODIGOSOCIO", s).set("NOMESOCIO", nome).set("TIPOINSCR", 1)
                .set("INSCRFEDERAL", doc)
                .set("CARGOSOCIO", n == 1 ? QStringLiteral("Titular")
                                          : (s == 1 ? QStringLiteral("Sócio Administrador") : QStringLiteral("Sócio")))
                .set("CODIGOTIPOLOGRADOURO", 1).set("ENDERECOSOCIO", txt(r.pick(kRuas, tamanho(kRuas))))
                .set("NUMEROENDERECO", r.between(1, 3000)).set("BAIRROSOCIO", txt(r.pick(kBairros, tamanho(kBairros))))
                .set("SIGLAESTADO", txt(c.uf)).set("CODIGOMUNICIPIO", c.codigo).set("CEPSOCIO", c.cep + r.between(0, 8999) * 10)
                .set("DDDFONE", c.ddd).set("NUMEROFONE", r.between(960000000, 999999999))
                .set("RAMAL", r.chance(15) ? r.between(10, 99) : 0)
                .set("EMAIL", QStringLiteral("%1@email.com.br").arg(slug(nome.section(' ', 0, 0) + nome.section(' ', -1))))
                .set("RESPONSAVELLEGAL", s == 1 ? "1" : "0").set("TIPOSOCIO", s == 1 ? 2 : 1)
                .set("PERCENTCOTAS", percentual).set("QUANTCOTAS", cotas).set("ASSINARELATORIO", s == 1 ? "1" : "0")
                .set("DATAINICIOSOCIO", abertura).set("NUMERORG", digitos(r.between(10000000, 99999999), 9))
                .set("CODIGOORGAOEMISSOR", 1).set("SIGLAESTADORG", txt(c.uf)).set("DECLARAFISICAESCRIT", "0")
                .set("QUALIFICACAOSOCIO", n == 1 ? 9 : 2).set("SIGLAESTADONASC", txt(c.uf))
                .set("DATANASCIMENTO", menor ? dataEntre(r, QDate(2010, 1, 1), QDate(2015, 12, 31))
                                             : dataEntre(r, QDate(1950, 1, 1), QDate(1995, 12, 31)))
                .set("CODIGOMUNICIPIONASC", cidades()[sorteiaCidade(r)].codigo).set("NACIONALIDADE", 10)
                .set("GRAUINSTR", menor ? 4 : r.between(5, 12)).set("ESTADOCIVIL", menor ? 1 : r.between(1, 4))
                .set("IDADE", menor ? 2 : 1)
                .set("NOMEREPRLEGAL", menor ? QVariant(primeiro) : nulo())
                .set("INSCRFEDERALREPRLEGAL", menor ? QVariant(cpfPrimeiro) : nulo())
                .set("QUALIFREPRLEGAL", menor ? QVariant(r.chance(50) ? 3 : 4) : nulo())
                .run();
            if (s == 1) {
                primeiro = nome;
                cpfPrimeiro = doc;
            }
        }
    }

    // Billing clients (each client company, then individuals), their financial persons, the suppliers
    // (persons that are not clients) and the service contracts.
    void pessoasEClientes()
    {
        SuiteDemoRandom r = rng("clientes");
        Insert pes(m_con, "PESSOA", {"CODIGOPESSOA", "NOMEPESSOA", "TIPOINSCR", "INSCRFEDERAL", "DDDFONE", "NUMEROFONE", "EMAIL"});
        Insert cli(m_con, "CLIENTE",
                   {"CODIGOCLIENTE", "RAZAOSOCIALCLIENTE", "DDDFONECLIENTE", "NUMEROFONECLIENTE", "EMAILCLIENTE",
                    "CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPESSOA", "TIPOINSCR", "INSCRFEDERAL"});
        Insert fin(m_con, "PESSOAFINANCEIRO",
                   {"CODIGOPESSOAFIN", "CODIGOEMPRESA", "CODIGOPESSOA", "TIPOINSCR", "INSCRFEDERAL", "NOMEPESSOAFIN",
                    "NOMEFANTASIAPESSOAFIN", "INATIVAPESSOAFIN", "DATAHORACADASTRO"});
        const QDateTime cadastro(m_opt.firstDay(), QTime(8, 0));

        // The company code serves as client and financial person code too. CODIGOPESSOA is left
        // unset and goes in as null, since no PESSOA row is written for a company.
        for (const EmpresaDemo& e : m_empresas) {
            // section(' ', 0, -2) drops the last word of the legal name: Padaria Silva Ltda gives
            // padariasilva.
            const QString email = QStringLiteral("financeiro@%1.com.br").arg(slug(e.razao.section(' ', 0, -2)));
            cli.set("CODIGOCLIENTE", e.codigo).set("RAZAOSOCIALCLIENTE", e.razao).set("DDDFONECLIENTE", e.fone.first)
                .set("NUMEROFONECLIENTE", e.fone.second).set("EMAILCLIENTE", email).set("CODIGOEMPRESA", e.codigo)
                .set("CODIGOESTAB", 1).set("TIPOINSCR", 2).set("INSCRFEDERAL", e.cnpj).run();
            fin.set("CODIGOPESSOAFIN", e.codigo).set("CODIGOEMPRESA", e.codigo).set("TIPOINSCR", 2).set("INSCRFEDERAL", e.cnpj)
                .set("NOMEPESSOAFIN", e.razao).set("NOMEFANTASIAPESSOAFIN", e.razao).set("INATIVAPESSOAFIN", "0")
                .set("DATAHORACADASTRO", cadastro).run();
        }

        // Suppliers of the office: persons that are not clients.
        static const char* const fornecedores[] = {"Papelaria Central", "Distribuidora de Toner Brasil", "Gráfica Rápida",
                                                   "Informática Express", "Móveis para Escritório Ideal", "Água Mineral Fonte Clara"};
        int codigoPessoa = 0;
        const int nFornecedores = qMin(4 * escala(), 20000);
        for (int i = 0; i < nFornecedores; ++i) {
            const CidadeDemo& c = cidades()[sorteiaCidade(r)];
            QString nome = txt(fornecedores[i % tamanho(fornecedores)]);
            if (i >= tamanho(fornecedores))
                nome += ' ' + txt(r.pick(kSobrenomes, tamanho(kSobrenomes)));
            nome += QStringLiteral(" Ltda");
            // Suppliers get no CLIENTE or PESSOAFINANCEIRO row here and are not added to
            // m_clientes, so they are not billed.
            pes.set("CODIGOPESSOA", ++codigoPessoa).set("NOMEPESSOA", nome).set("TIPOINSCR", 2)
                .set("INSCRFEDERAL", cnpj(r.between(10000000, 99999999), 1)).set("DDDFONE", c.ddd)
                .set("NUMEROFONE", r.between(30000000, 39999999))
                .set("EMAIL", QStringLiteral("vendas@%1.com.br").arg(slug(nome.section(' ', 0, -2))))
                .run();
        }

        // Individuals: persons who are clients of the office (income-tax returns, certificates).
        int codigoCliente = int(m_empresas.size());
        const int nPessoas = qMin(4 * escala(), 20000);
        for (int i = 0; i < nPessoas; ++i) {
            const int cidade = sorteiaCidade(r);
            const CidadeDemo& c = cidades()[cidade];
            const QString nome = nomePessoa(r, true);
            const QString doc = cpf(r.between(100000000, 999999999));
            const int fone = r.between(960000000, 999999999);
            const QString email = QStringLiteral("%1@email.com.br").arg(slug(nome));
            pes.set("CODIGOPESSOA", ++codigoPessoa).set("NOMEPESSOA", nome).set("TIPOINSCR", 1).set("INSCRFEDERAL", doc)
                .set("DDDFONE", c.ddd).set("NUMEROFONE", fone).set("EMAIL", email).run();
            // Client and person numbers run separately. At scale 1 there are 12 companies and 4
            // suppliers, so the first individual is client 13 and person 5.
            ++codigoCliente;
            cli.set("CODIGOCLIENTE", codigoCliente).set("RAZAOSOCIALCLIENTE", nome).set("DDDFONECLIENTE", c.ddd)
                .set("NUMEROFONECLIENTE", fone).set("EMAILCLIENTE", email).set("CODIGOPESSOA", codigoPessoa)
                .set("TIPOINSCR", 1).set("INSCRFEDERAL", doc).run();
            fin.set("CODIGOPESSOAFIN", codigoCliente).set("CODIGOPESSOA", codigoPessoa).set("TIPOINSCR", 1)
                .set("INSCRFEDERAL", doc).set("NOMEPESSOAFIN", nome).set("NOMEFANTASIAPESSOAFIN", nome)
                .set("INATIVAPESSOAFIN", "0").set("DATAHORACADASTRO", cadastro).run();
            ClienteDemo pf;
            pf.codigo = codigoCliente;
            pf.nome = nome;
            pf.cidade = cidade;
            pf.pessoaJuridica = false;
            pf.enquadramento = 0;
            m_clientes.push_back(pf);
        }

        // Contracts and payment behaviour.
        Insert con(m_con, "CLIENTESERVICOESCRIT",
                   {"CODIGOESCRIT", "CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "QTDADESERVICO", "VALORSERVICO",
                    "DATAINICIOCONTRATO"});
        // By reference, because perfil and contratos have to stay in m_clientes for faturamento().
        for (ClienteDemo& c : m_clientes) {
            // About 65 percent pay on time, 24.5 a little late (70 percent of the other 35) and
            // 10.5 late.
            c.perfil = r.chance(65) ? 0 : (r.chance(70) ? 1 : 2);
            if (c.pessoaJuridica) {
                // Indexed by enquadramento, 1 to 3; row 0 fills the unused position, as
                // individuals do not come here.
                static const int faixas[][2] = {{0, 0}, {1800, 4500}, {900, 1800}, {450, 900}};
                const int* f = faixas[c.enquadramento];
                // Drawn in tens so that fees are round: class 2 draws 90 to 180 and gets 900 to
                // 1800.
                c.contratos.push_back({ServHonorarios, nDecimal(r.between(f[0] / 10, f[1] / 10) * 10), false});
                if (r.chance(70))
                    c.contratos.push_back({ServFolha, nDecimal(r.between(15, 90) * 10), false});
                if (r.chance(40))
                    c.contratos.push_back({ServFiscal, nDecimal(r.between(20, 60) * 10), false});
            } else {
                // Marked as yearly, so outside April such a client has an invoice only when an
                // extra service is drawn.
                c.contratos.push_back({ServIrpf, nDecimal(r.between(25, 60) * 10), true});
            }
            // Contracts start one to eight years before the invoiced period, so they are in force
            // in every month of it.
            for (const Contrato& k : c.contratos)
                con.set("CODIGOESCRIT", kEscritorio).set("CODIGOCLIENTE", c.codigo).set("CODIGOSERVICOESCRIT", k.servico)
                    .set("QTDADESERVICO", nDecimal(1)).set("VALORSERVICO", k.valor)
                    .set("DATAINICIOCONTRATO", m_opt.firstDay().addYears(-r.between(1, 8)))
                    .run();
        }
    }

    // A year of service invoices (contracted services, occasional extra services, ISS and the federal
    // withholdings of companies), one or two receivable instalments per invoice and their receipts up to
    // the end of the reference month.
    void faturamento()
    {
        SuiteDemoRandom r = rng("faturamento");
        Insert nota(m_con, "SERVICONOTA",
                    {"CODIGOESCRIT", "SERIENS", "NUMERONS", "CODIGOCLIENTE", "DATAEMISSAONS", "VALORBRUTO", "VALORLIQUIDO"});
        Insert item(m_con, "SERVICONOTAITEM",
                    {"CODIGOESCRIT", "SERIENS", "NUMERONS", "SEQSERVNOTAITEM", "CODIGOSERVICOESCRIT", "OBSSERVNOTAITEM",
                     "QTDADESERVNOTAITEM", "VALORUNITSERVNOTAITEM", "VALORTOTALSERVNOTAITEM"});
        Insert imp(m_con, "SERVICONOTAIMPOSTO",
                   {"CODIGOESCRIT", "SERIENS", "NUMERONS", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "BASEIMPOSTO",
                    "VALORIMPOSTO", "RETIDOIMPOSTO"});
        Insert cr(m_con, "CONTARECEBER",
                  {"CODIGOESCRIT", "NUMERODCTOCR", "CODIGOCLIENTE", "DATAEMISSAOCR", "DATAVCTOCR", "VALORCR", "SERIENS",
                   "NUMERONS"});
        Insert rec(m_con, "CONTARECEBIDA", {"CODIGOESCRIT", "NUMERODCTOCR", "DATARCTOCR", "VALORRECEBIDO"});

        const QDate fim = m_opt.lastDay();
        // Runs on across the months, since all invoices share one series.
        int numero = 0;
        // A window of twelve months holds each calendar month once, so the yearly contracts are
        // billed exactly once.
        for (int m = 0; m < 12; ++m) {
            const QDate mes = m_opt.firstDay().addMonths(m);
            const QDate primeiroUtil = proximoDiaUtil(mes);
            for (const ClienteDemo& c : m_clientes) {
                struct Linha {
                    int servico;
                    nDecimal qtde;
                    nDecimal unitario;
                    QString obs;
                };
                std::vector<Linha> linhas;
                for (const Contrato& k : c.contratos)
                    if (!k.anual || mes.month() == 4)
                        linhas.push_back({k.servico, nDecimal(1), k.valor, QStringLiteral("Competência %1").arg(mes.toString("MM/yyyy"))});
                if (c.pessoaJuridica && r.chance(12)) {
                    static const int extras[] = {ServAlteracao, ServCertidoes, ServCertidoes, ServConsultoria, ServFilial};
                    const int s = r.pick(extras, tamanho(extras));
                    const int q = s == ServCertidoes ? r.between(1, 4) : (s == ServConsultoria ? r.between(1, 6) : 1);
                    linhas.push_back({s, nDecimal(q), centavos(precoServico(s)), QString()});
                } else if (!c.pessoaJuridica && r.chance(5)) {
                    linhas.push_back({ServCertidoes, nDecimal(1), centavos(precoServico(ServCertidoes)), QString()});
                }
                // Leaves before numero is increased, so clients without lines cause no gap in the
                // invoice numbers.
                if (linhas.empty())
                    continue;

                ++numero;
                QDate emissao = primeiroUtil;
                // Moves zero to two business days ahead, one at a time: from a Friday, two steps
                // lead to Tuesday when no holiday falls in between.
                for (int k = r.between(0, 2); k > 0; --k)
                    emissao = proximoDiaUtil(emissao.addDays(1));
                nDecimal bruto;
                int seq = 0;
                for (const Linha& l : linhas) {
                    // Each line is rounded before it is added, so the gross value equals the sum
                    // of the stored line totals.
                    const nDecimal total = (l.qtde * l.unitario).rounded(2);
                    bruto += total;
                    item.set("CODIGOESCRIT", kEscritorio).set("SERIENS", kSerieNS).set("NUMERONS", numero)
                        .set("SEQSERVNOTAITEM", ++seq).set("CODIGOSERVICOESCRIT", l.servico)
                        .set("OBSSERVNOTAITEM", l.obs.isEmpty() ? nulo() : QVariant(l.obs))
                        .set("QTDADESERVNOTAITEM", l.qtde).set("VALORUNITSERVNOTAITEM", l.unitario)
                        .set("VALORTOTALSERVNOTAITEM", total).run();
                }
                nDecimal retido;
                // Calculates a tax on the gross value, so it may be called only after the lines
                // are summed; a withheld tax is also added to retido. For 2000.00 at 1.50 percent
                // the result is 30.00.
                auto imposto = [&](int codigo, int variacao, bool retem) {
                    const nDecimal valor = (bruto * centavos(aliquota(codigo, variacao))).divide(nDecimal(100), 2);
                    imp.set("CODIGOESCRIT", kEscritorio).set("SERIENS", kSerieNS).set("NUMERONS", numero)
                        .set("CODIGOIMPOSTO", codigo).set("VARIACAOIMPOSTO", variacao).set("BASEIMPOSTO", bruto)
                        .set("VALORIMPOSTO", valor).set("RETIDOIMPOSTO", retem ? "1" : "0").run();
                    if (retem)
                        retido += valor;
                };
                // ISS is recorded but not withheld, so it does not lower the net value. Its
                // variation is chosen by the client's city.
                imposto(ImpIss, cidades()[c.cidade].variacaoIss, false);
                // Income tax is withheld when it reaches R$ 10,00; PIS, COFINS and CSLL on larger invoices.
                if (c.pessoaJuridica && bruto >= centavos(66667))
                    imposto(ImpIrrf, 1, true);
                // Needs enquadramento 1 and a gross value from 5000.00 up. At 6000.00 the three
                // taxes are 39.00, 180.00 and 60.00, and with 90.00 of IRRF the net value is
                // 5631.00.
                if (c.pessoaJuridica && c.enquadramento == 1 && bruto >= centavos(500000)) {
                    imposto(ImpPis, 1, true);
                    imposto(ImpCofins, 1, true);
                    imposto(ImpCsll, 1, true);
                }
                const nDecimal liquido = bruto - retido;
                // The header comes after the items and taxes because the net value is known only
                // now.
                nota.set("CODIGOESCRIT", kEscritorio).set("SERIENS", kSerieNS).set("NUMERONS", numero)
                    .set("CODIGOCLIENTE", c.codigo).set("DATAEMISSAONS", emissao).set("VALORBRUTO", bruto)
                    .set("VALORLIQUIDO", liquido).run();

                // Compares the net value, not the gross, and exactly 5000.00 stays in one
                // instalment. A net value of 5631.00 becomes two of 2815.50.
                const int parcelas = liquido > centavos(500000) ? 2 : 1;
                nDecimal restante = liquido;
                for (int p = 1; p <= parcelas; ++p) {
                    // The last instalment takes what is left instead of a second division, so the
                    // instalments add up to the net value whatever the rounding.
                    const nDecimal valor = p < parcelas ? liquido.divide(nDecimal(parcelas), 2) : restante;
                    restante -= valor;
                    // Due 10 days after issue, the second instalment 30 days later, each moved to
                    // a business day.
                    const QDate vencimento = proximoDiaUtil(emissao.addDays(10 + 30 * (p - 1)));
                    const QString documento = QStringLiteral("%1-%2").arg(digitos(numero, 6)).arg(p);
                    cr.set("CODIGOESCRIT", kEscritorio).set("NUMERODCTOCR", documento).set("CODIGOCLIENTE", c.codigo)
                        .set("DATAEMISSAOCR", emissao).set("DATAVCTOCR", vencimento).set("VALORCR", valor)
                        .set("SERIENS", kSerieNS).set("NUMERONS", numero).run();
                    int atraso = 0;
                    bool paga = true;
                    // Turns the payment profile into days relative to the due date, negative
                    // meaning early. Only the last profile can leave an instalment unpaid for
                    // good, in about 25 percent of its cases.
                    switch (c.perfil) {
                    case 0: atraso = r.between(-5, 0); break;
                    case 1: atraso = r.between(0, 12); break;
                    default:
                        atraso = r.between(10, 75);
                        paga = r.chance(75);
                        break;
                    }
                    const QDate recebimento = vencimento.addDays(atraso);
                    // Payments that would fall after the reference month are not written, so
                    // recent instalments stay open, as they would on that day. A receipt covers
                    // the whole instalment.
                    if (paga && recebimento <= fim)
                        rec.set("CODIGOESCRIT", kEscritorio).set("NUMERODCTOCR", documento).set("DATARCTOCR", recebimento)
                            .set("VALORRECEBIDO", valor).run();
                }
            }
        }
    }

    nDMConexao& m_con;
    const SuiteDemoOptions& m_opt;
    QSet<QDate> m_feriadosNacionais;
    int m_contadores = 0;
    std::vector<EmpresaDemo> m_empresas;
    // Companies first, then individuals, so the client at position i has code i + 1.
    std::vector<ClienteDemo> m_clientes;
};

// Runs before the database is touched and stops at the first value out of range. The scale limit
// also keeps the row counts bounded: 12 companies per unit make 24000 at most.
void validar(const SuiteDemoOptions& opt)
{
    if (opt.scale < 1 || opt.scale > 2000)
        throw EnError(QStringLiteral("Escala do escritório de demonstração inválida: %1 (informe de 1 a 2000).").arg(opt.scale));
    if (opt.month < 1 || opt.month > 12)
        throw EnError(QStringLiteral("Mês de referência inválido: %1 (informe de 1 a 12).").arg(opt.month));
    if (opt.year < 1901 || opt.year > 2199)
        throw EnError(QStringLiteral("Ano de referência inválido: %1.").arg(opt.year));
}

} // namespace

// Grants rights to the staff by their position in code order. It reads USUARIO, so the users must
// be stored first, and the actions come from nModulos(); if these yield none, nothing is written.
void suiteDireitosDemo(nDMConexao& con)
{
    const TnActionList acoes = nAcoesComDireito(nModulos());
    nQuery q(con, QStringLiteral("select CODIGOUSUARIO from USUARIO where CODIGOUSUARIO <> :pAdmin order by CODIGOUSUARIO"));
    q.bind(QStringLiteral("pAdmin"), nCodigoAdministrador).exec();
    QList<int> usuarios;
    while (q.next())
        usuarios << q.value(0).toInt();
    // A new database: plain inserts, one prepared statement.
    nQuery ins(con, QStringLiteral("insert into DIREITOUSUARIO (CODIGOUSUARIO, NOMEACAO, DIREITO) values (:pUsuario, :pNome, :pDireito)"));
    for (int i = 0; i < usuarios.size(); ++i) {
        // i = 0 is the manager, i = 1 has both extra roles (1 % 3 and 1 % 4 are 1), i = 4 costs
        // alone, i = 5 booking for others alone.
        const bool gerente = i == 0;          // the office manager: everything
        const bool custos = i % 3 == 1;       // staff who also keep the costs and the metering
        const bool agendaOutros = i % 4 == 1; // secretaries booking for others
        for (const auto& a : acoes) {
            bool concede = gerente;
            if (!gerente) {
                // Actions without a menu entry are denied to staff except the booking right. For
                // the rest, categories are recognised by part of their text, so renaming one
                // changes who gets its actions; configuration and utilities are denied even to
                // those who keep the costs.
                if (!a->CriarMenu)
                    concede = a->Name == actDireitoAgendaCompromisso() && agendaOutros;
                else if (a->Category.contains(QStringLiteral("Configura")) || a->Category.contains(QStringLiteral("Utilit")))
                    concede = false;
                else
                    concede = custos || !a->Category.contains(QStringLiteral("Custos"));
            }
            // A denied right gets no row at all, rather than a row marked as refused.
            if (concede)
                ins.bind(QStringLiteral("pUsuario"), usuarios[i]).bind(QStringLiteral("pNome"), a->Name)
                    .bind(QStringLiteral("pDireito"), nDireitoConcedido).exec();
        }
    }
}

// The generator, the rights and the registered steps share one transaction, and its commit is the
// last statement, so an exception on the way skips it.
void suiteGerarEscritorioDemo(nDMConexao& con, const SuiteDemoOptions& opt)
{
    validar(opt);
    {
        // The block ends the life of this query before the transaction begins. A single existing
        // company stops the run, since the generated codes start at 1 and could collide with
        // existing rows.
        nQuery q(con, QStringLiteral("select count(*) N from EMPRESA"));
        q.exec();
        if (q.next() && q.asInt(QStringLiteral("N")) > 0)
            throw EnError(QStringLiteral("O banco de dados já tem empresas cadastradas: o escritório de demonstração "
                                         "só é gerado em um banco novo."));
    }
    nTransaction tx(con);
    Gerador(con, opt).run();
    // Follows the generator because it needs its users, and precedes the steps, so users added by
    // a step get no rights from here.
    suiteDireitosDemo(con);
    // Copy: a step may register or remove steps while running.
    const std::vector<StepEntry> etapas = registry();
    for (const StepEntry& e : etapas) {
        const QString prefixo = QStringLiteral("Escritório de demonstração, etapa \"%1\": ").arg(e.name);
        try {
            e.step(con, opt);
        } catch (const EnDatabaseError& err) {
            // Thrown again as the same kind of error with its type, database code, text and SQL,
            // so the caller keeps them and gains the name of the step. Handling it before EnError
            // keeps these details from being reduced to a message.
            throw EnDatabaseError(prefixo + err.message(), err.tipo(), err.codigoBanco(), err.textoBanco(), err.sql());
        } catch (const EnError& err) {
            throw EnError(prefixo + err.message());
        }
    }
    tx.commit();
}
