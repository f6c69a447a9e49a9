// Tax-control, fiscal, inventory, assets and protocol counts.
#include "CalcFixture.h"

// Checks the counts of tax control, fiscal bookings, inventory, assets and protocols, one test per
// family. Each test seeds rows placed just inside and just outside January 2025, selects
// subdivisions and compares the grouped lines. The main concern is where a counted row gets its
// user, origin, establishment and date, since child rows often take them from the parent they are
// linked to. Some subdivisions also exclude each other, which the cases that select both show.
class CalcFamilias : public CalcTest {};

TEST_P(CalcFamilias, TaxControl)
{
    const QStringList tabelas{"FEDERAL", "ESTADUAL", "MUNICIPAL", "SINDICAL", "GPS", "FGTS"};
    QStringList todas;
    // This gives one row in each of the twelve tables, so a count of 6 proves that every table of
    // one side was read once and none of the other side.
    for (const QString& t : tabelas)
        todas << "DEBITO" + t << "CREDITO" + t;
    // Debits go by DATALCTOCTR and credits by DATAPAGAMENTO, both ends included. With DATA=7:2
    // they switch to DATAHORADEBITO and DATAHORACREDITO: the credit paid in March counts because
    // it was typed on 2025-01-01 at 00:00, while the debit typed on 2025-02-01 at 00:00 does not.
    const std::vector<CasoCalc> casos{
        {"only 20 counts the six debit tables and no credit table", todas, "SUB=20", {"1/1 20 u1 6/0/0"}},
        {"21 counts the six credit tables", todas, "SUB=21", {"1/1 21 u1 6/0/0"}},
        {"federal and municipal debits of one key: one line with 2",
         {"DEBITOFEDERAL ORIGEMDADO=1", "DEBITOMUNICIPAL ORIGEMDADO=1"}, "SUB=20", {"1/1 20 u1 0/0/2"}},
        {"debits by launch date, credits by payment date",
         {"DEBITOGPS DATALCTOCTR=2025-02-01", "DEBITOGPS DATALCTOCTR=2025-01-31", "CREDITOGPS DATAPAGAMENTO=2024-12-31",
          "CREDITOGPS DATAPAGAMENTO=2025-01-01"},
         "SUB=20;21", {"1/1 20 u1 1/0/0", "1/1 21 u1 1/0/0"}},
        {"typing time of debits and credits",
         {"DEBITOGPS DATAHORADEBITO=2025-02-01T00:00:00", "DEBITOGPS DATAHORADEBITO=2025-01-31T23:59:00",
          "CREDITOFGTS DATAHORACREDITO=2025-01-01T00:00:00 DATAPAGAMENTO=2025-03-01"},
         "SUB=20;21 DATA=7:2", {"1/1 20 u1 1/0/0", "1/1 21 u1 1/0/0"}},
    };
    VESC_RODAR_CASOS(casos);
}

// Entries and exits share their subdivisions, so most cases mix both sides. Booking 1 belongs to
// user 1 and is typed, booking 2 to user 3 and is automatic, which shows from which booking a
// child row took its user and origin.
TEST_P(CalcFamilias, Fiscal)
{
    // Booking 1 (entry) with three product items and two CFOP lines; booking 2 (exit, user 3) with one
    // withheld line, one CFOP line and one freight line.
    const QStringList notas{"LCTOFISENT CHAVELCTOFISENT=1",
                            "LCTOFISENTPRODUTO CHAVELCTOFISENT=1",
                            "LCTOFISENTPRODUTO CHAVELCTOFISENT=1",
                            "LCTOFISENTPRODUTO CHAVELCTOFISENT=1 CODIGOESTAB=2",
                            "LCTOFISENTCFOP CHAVELCTOFISENT=1",
                            "LCTOFISENTCFOP CHAVELCTOFISENT=1",
                            "LCTOFISSAI CHAVELCTOFISSAI=2 CODIGOUSUARIO=3 ORIGEMDADO=1",
                            "LCTOFISSAIRETIDO CHAVELCTOFISSAI=2",
                            "LCTOFISSAICFOP CHAVELCTOFISSAI=2",
                            "LctoFisSaiConFrete CHAVELCTOFISSAI=2",
                            "LCTOFISSAIPRODUTO CHAVELCTOFISSAI=2",
                            "LCTOFISENTRETIDO ORIGEMDADO=3",
                            "DUPLICATAENT",
                            "DUPLICATASAI DATALCTOFIS=2025-02-10",
                            "DUPLICATAENTPGTO DATAPGTO=2025-01-31",
                            "DUPLICATASAIPGTO DATAPGTO=2025-02-01"};
    // For 46 the exit's product row names no user, yet it counts as u3 0/0/1, taken from booking
    // 2; its establishment is the item's own, so the third entry item goes to 1/2. When 45 and 46
    // are both selected, 46 gives no line, whereas 40 and 45 do not affect each other. In the
    // typing-time case everything under booking 1 drops out, as it was typed on 1 February, and
    // the children of booking 2 count despite their launch date in November.
    const std::vector<CasoCalc> casos{
        {"entries and exits", notas, "SUB=40", {"1/1 40 u1 1/0/0", "1/1 40 u3 0/0/1"}},
        {"40 and 45 count the same bookings twice", notas, "SUB=40;45",
         {"1/1 40 u1 1/0/0", "1/1 40 u3 0/0/1", "1/1 45 u1 1/0/0", "1/1 45 u3 0/0/1"}},
        {"product items, with the booking's user and origin", notas, "SUB=46 DET=1",
         {"1/1 46 u1 2/0/0", "1/2 46 u1 1/0/0", "1/1 46 u3 0/0/1"}},
        {"45 and 46 together: 45 only", notas, "SUB=45;46", {"1/1 45 u1 1/0/0", "1/1 45 u3 0/0/1"}},
        {"withheld entries and exits (the exit's user)", notas, "SUB=41;42", {"1/1 41 u1 0/1/0", "1/1 42 u3 0/0/1"}},
        {"duplicates by launch date, their payments by payment date", notas, "SUB=43;44",
         {"1/1 43 u1 1/0/0", "1/1 44 u1 1/0/0"}},
        {"CFOP lines and freight lines", notas, "SUB=47;48", {"1/1 48 u1 2/0/0", "1/1 48 u3 0/0/1", "1/1 47 u3 0/0/1"}},
        {"typing time of the bookings decides for items, CFOP and withheld exits",
         {"LCTOFISENT CHAVELCTOFISENT=1 DATAHORALCTOFIS=2025-02-01T00:00:00",
          "LCTOFISENTPRODUTO CHAVELCTOFISENT=1",
          "LCTOFISENTCFOP CHAVELCTOFISENT=1",
          "LCTOFISSAI CHAVELCTOFISSAI=2 DATALCTOFIS=2024-11-01 DATAHORALCTOFIS=2025-01-31T08:00:00",
          "LCTOFISSAIPRODUTO CHAVELCTOFISSAI=2 DATALCTOFIS=2024-11-01",
          "LCTOFISSAICFOP CHAVELCTOFISSAI=2",
          "LCTOFISSAIRETIDO CHAVELCTOFISSAI=2 DATALCTOFIS=2024-11-01"},
         "SUB=42;46;48 DATA=5:2", {"1/1 42 u1 1/0/0", "1/1 46 u1 1/0/0", "1/1 48 u1 1/0/0"}},
    };
    VESC_RODAR_CASOS(casos);
}

TEST_P(CalcFamilias, Inventory)
{
    // The first case has four rows and keeps two: motive 2 and the date 2025-02-01 drop out,
    // leaving one typed and one automatic. Under rule 2 the last second of January is inside and
    // the next one outside.
    const std::vector<CasoCalc> casos{
        {"only inventories of motive 1",
         {"LCTOINV", "LCTOINV MOTIVOINVENTARIO=2", "LCTOINV MOTIVOINVENTARIO=1 ORIGEMDADO=1",
          "LCTOINV DATAINVENT=2025-02-01"},
         "SUB=80", {"1/1 80 u1 1/0/1"}},
        {"typing time", {"LCTOINV DATAHORALCTOINV=2025-01-31T23:59:59", "LCTOINV DATAHORALCTOINV=2025-02-01T00:00:00"},
         "SUB=80 DATA=4:2", {"1/1 80 u1 1/0/0"}},
    };
    VESC_RODAR_CASOS(casos);
}

TEST_P(CalcFamilias, Assets)
{
    // Items 1 (establishment 1) and 2 (establishment 2) of company 1; a period assessed by user 4 with
    // two charges of item 1 and one of item 2; one charge of another period.
    const QStringList bens{
        "PATRIMONIOOBJCTB CODIGOPATRIMONIOOBJCTB=1",
        "PATRIMONIOOBJCTB CODIGOPATRIMONIOOBJCTB=2 CODIGOESTAB=2 DATALCTOPAT=2024-06-01",
        "PATRIMONIOOBJBAIXA CODIGOPATRIMONIOOBJCTB=2 CODIGOUSUARIO=5",
        "PERIODOAPURADOPAT DATAINICIAL=2025-01-01 CODIGOUSUARIO=4",
        "PERIODOAPURADOPAT DATAINICIAL=2024-12-01 CODIGOUSUARIO=4",
        "PATRIMONIOENCCTB CODIGOPATRIMONIOOBJCTB=1 DATAINICIAL=2025-01-01",
        "PATRIMONIOENCCTB CODIGOPATRIMONIOOBJCTB=1 DATAINICIAL=2025-01-01",
        "PATRIMONIOENCCTB CODIGOPATRIMONIOOBJCTB=2 DATAINICIAL=2025-01-01",
        "PATRIMONIOENCCTB CODIGOPATRIMONIOOBJCTB=2 DATAINICIAL=2024-12-01",
    };
    // Item 2 was launched in June 2024, so 100 counts item 1 only, while the write-off of item 2
    // takes establishment 2 from the item and user 5 from its own row. A charge takes its user
    // from the period with the same DATAINICIAL and its establishment from the item, and counts as
    // automatic, so pDigitImport=1 removes it. By typing time the December period also falls
    // inside January: 2 + 1 charges of January and 1 of December make 4 for user 4.
    const std::vector<CasoCalc> casos{
        {"items and write-offs (establishment of the item)", bens, "SUB=100;101 DET=1",
         {"1/1 100 u1 1/0/0", "1/2 101 u5 1/0/0"}},
        {"charges of two establishments: two automatic counts for the period's user", bens, "SUB=102 DET=1",
         {"1/1 102 u4 0/0/2", "1/2 102 u4 0/0/1"}},
        {"charges not detailed", bens, "SUB=102", {"1/1 102 u4 0/0/3"}},
        {"charges: establishment inclusion", bens, "SUB=102 DET=1", {"1/2 102 u4 0/0/1"}, "pInclusionEstab=2"},
        {"charges: the company restriction filters the periods", bens, "SUB=102", {}, "pInclusionEmpresa=2"},
        {"charges: the user restriction filters the periods", bens, "SUB=102", {}, "pInclusionUsuario=1"},
        {"charges are automatic: not kept when only typed are counted", bens, "SUB=102", {}, "pDigitImport=1"},
        {"periods by typing time",
         bens + QStringList{"PERIODOAPURADOPAT DATAINICIAL=2024-11-01 CODIGOUSUARIO=6 DATAHORAUSUARIO=2025-01-20T10:00:00",
                            "PATRIMONIOENCCTB CODIGOPATRIMONIOOBJCTB=1 DATAINICIAL=2024-11-01"},
         "SUB=102 DATA=13:2", {"1/1 102 u4 0/0/4", "1/1 102 u6 0/0/1"}},
    };
    VESC_RODAR_CASOS(casos);
}

// Protocols, items and movements are dated and attributed separately: an item counts by its own
// date and under its own user, but gets company and establishment from its protocol.
TEST_P(CalcFamilias, Protocol)
{
    // Protocol 1 (user 1) with two items typed by user 2 and one movement by user 3; protocol 2 of
    // establishment 2 with one item.
    const QStringList prot{
        "PROTOCOLO CODIGOPROTOCOLO=1",
        "PROTOCOLO CODIGOPROTOCOLO=2 CODIGOESTAB=2 CODIGOUSUARIO=5 DATALCTOPRO=2024-12-01",
        "PROTOCOLOITEM CODIGOPROTOCOLO=1 CODIGOUSUARIO=2",
        "PROTOCOLOITEM CODIGOPROTOCOLO=1 CODIGOUSUARIO=2 ORIGEMDADO=1",
        "PROTOCOLOITEM CODIGOPROTOCOLO=2 CODIGOUSUARIO=2",
        "PROTOCOLODOCMOVIMENTO CODIGOPROTOCOLO=1 CODIGOUSUARIO=3",
        "PROTOCOLODOCMOVIMENTO CODIGOPROTOCOLO=1 CODIGOUSUARIO=3 DATALCTOPRO=2025-02-01",
    };
    // Protocol 2 is dated December, so 120 leaves it out, yet its item still counts for 1/2. A
    // user restriction on items looks at the protocol's user while the line shows the item's:
    // pInclusionUsuario=5 selects protocol 2 and gives a line for u2. Selecting 120 next to 121
    // drops the items, which would otherwise be reported under the same code. In the last case the
    // protocol dated March counts by DATAHORACADASTRO, and the movement stamped
    // 2025-02-01T00:00:00 is just outside.
    const std::vector<CasoCalc> casos{
        {"protocols", prot, "SUB=120", {"1/1 120 u1 1/0/0"}},
        {"items are merged under 120; no line carries 121", prot, "SUB=121 DET=1",
         {"1/1 120 u2 1/0/1", "1/2 120 u2 1/0/0"}},
        {"120 and 121 together: protocols only", prot, "SUB=120;121", {"1/1 120 u1 1/0/0"}},
        {"movements", prot, "SUB=122", {"1/1 122 u3 1/0/0"}},
        {"items: the user restriction is the protocol's user", prot, "SUB=121 DET=1", {"1/2 120 u2 1/0/0"},
         "pInclusionUsuario=5"},
        {"items: company and establishment of the protocol", prot, "SUB=121 DET=1", {"1/2 120 u2 1/0/0"},
         "pInclusionEstab=2"},
        {"typing time", {"PROTOCOLO CODIGOPROTOCOLO=1 DATAHORACADASTRO=2025-01-31T23:00:00 DATALCTOPRO=2025-03-01",
                         "PROTOCOLODOCMOVIMENTO CODIGOPROTOCOLO=1 DATAHORA=2025-02-01T00:00:00"},
         "SUB=120;122 DATA=14:2", {"1/1 120 u1 1/0/0"}},
    };
    VESC_RODAR_CASOS(casos);
}

VESC_DB_TEST_SUITE(CalcFamilias);
