#include "OfficeData.h"

#include "files/Files.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"
#include "engine/sql/Session.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <stdexcept>

namespace officedata {

namespace {

// Bumped whenever the generated rows change, so stale caches are not reused.
constexpr int Version = 1;

// A small deterministic generator (same rows on every machine and compiler).
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    quint32 next()
    {
        // A linear congruential step; unsigned overflow supplies the modulus of 2^64. The low bits
        // of such a generator repeat after short periods, so the top 31 are returned, giving 0 to
        // 2^31-1.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_state >> 33);
    }
    // Both ends are included: between(0, 19) has twenty outcomes. low must not exceed high, as
    // high = low - 1 would divide by zero.
    int between(int low, int high) { return low + int(next() % quint32(high - low + 1)); }
    // The length comes from the array's type, so a list can grow without a count to adjust, but a
    // plain pointer will not compile.
    template <typename T, size_t N> const T &pick(const T (&items)[N]) { return items[next() % N]; }

private:
    quint64 m_state;
};

const char *const surnames[] = {
    "Popescu", "Ionescu", "Popa",  "Dumitru",  "Stan",       "Stoica", "Gheorghe",
    "Matei",   "Ciobanu", "Rusu",  "Munteanu", "Constantin", "Marin",  "Tudor",
    "Dinu",    "Florea",  "Barbu", "Nistor",   "Oprea",      "Lungu",  "Moldovan",
    "Sandu",   "Cristea", "Toma",  "Neagu",    "Avram"};
// Two names begin with letters outside ASCII, so these must be read with fromUtf8, unlike the
// lists read with fromLatin1. They are the cedilla forms, which Windows-1250 has; it lacks the
// forms with a comma below.
const char *const firstNames[] = {
    "Ion",   "Maria",    "Andrei",     "Elena",   "Gheorghe",  "Ana",     "Vasile",  "Ioana",
    "Mihai", "Cristina", "Constantin", "Mihaela", "Alexandru", "Daniela", "Nicolae", "Gabriela",
    "Dan",   "Adriana",  "Florin",     "Simona",  "Radu",      "Camelia", "Ştefan",  "Ţica"};
// unitName() takes these and the tails by position, not by chance, so reordering or extending
// either list renames units. Twenty words and twelve tails make 240 pairs.
const char *const unitWords[] = {"Agro",   "Construct", "Trans",   "Prod",   "Com",
                                 "Serv",   "Tehno",     "Lemn",    "Metal",  "Impex",
                                 "Montaj", "Design",    "Consult", "Alim",   "Textil",
                                 "Auto",   "Farm",      "Electro", "Instal", "Print"};
const char *const unitTails[] = {"Nord",  "Sud",  "Carpati", "Dunarea", "Mures",    "Olt",
                                 "Siret", "Prut", "Banat",   "Crisana", "Muntenia", "Moldova"};
const char *const localities[] = {"Bucuresti",   "Cluj-Napoca", "Iasi",    "Timisoara", "Constanta",
                                  "Craiova",     "Brasov",      "Galati",  "Ploiesti",  "Oradea",
                                  "Braila",      "Arad",        "Pitesti", "Sibiu",     "Bacau",
                                  "Targu Mures", "Baia Mare",   "Buzau",   "Botosani",  "Satu Mare",
                                  "Suceava",     "Piatra Neamt"};
// In step with localities by position, but generate() draws from the two lists separately, so a
// row can pair a town with another county.
const char *const counties[] = {"Bucuresti", "Cluj",      "Iasi",    "Timis", "Constanta", "Dolj",
                                "Brasov",    "Galati",    "Prahova", "Bihor", "Braila",    "Arad",
                                "Arges",     "Sibiu",     "Bacau",   "Mures", "Maramures", "Buzau",
                                "Botosani",  "Satu Mare", "Suceava", "Neamt"};
const char *const streets[] = {"Str. Mihai Eminescu", "Bd. Unirii",      "Str. Avram Iancu",
                               "Calea Victoriei",     "Str. Libertatii", "Bd. Independentei",
                               "Str. Florilor",       "Str. Garii",      "Str. Morii",
                               "Aleea Teilor"};
const char *const jobs[] = {"INGINER CONSTRUCTII CIVILE, INDUSTRIALE SI AGRICOLE",
                            "CONTABIL",
                            "ECONOMIST",
                            "SOFER AUTOCAMION/MASINA DE MARE TONAJ",
                            "LACATUS MECANIC",
                            "ELECTRICIAN DE INTRETINERE SI REPARATII",
                            "VANZATOR",
                            "MUNCITOR NECALIFICAT LA DEMOLAREA CLADIRILOR",
                            "SECRETARA",
                            "OPERATOR INTRODUCERE, VALIDARE SI PRELUCRARE DATE",
                            "BUCATAR",
                            "ZIDAR ROSAR-TENCUITOR",
                            "DULGHER",
                            "PAZNIC"};
// generate() compares three of these by their exact spelling to decide which fields an act fills;
// a changed string here must be changed there as well.
const char *const actKinds[] = {"CERERE", "ACT ADITIONAL", "DECIZIE", "ADEVERINTA"};
const char *const decisionKinds[] = {"INCETARE", "SUSPENDARE"};
const char *const clauses[] = {
    "Se modifica salariul de baza lunar brut",
    "incepand cu data prezentului act aditional",
    "conform prevederilor art. 17 alin. (4) din Legea nr. 53/2003 - Codul muncii, republicata",
    "cu acordul partilor",
    "durata timpului de lucru ramane neschimbata",
    "celelalte clauze ale contractului individual de munca raman neschimbate",
    "in temeiul art. 55 lit. b) din Codul muncii",
    "salariatul solicita efectuarea concediului de odihna aferent anului in curs",
    "locul de munca se stabileste la sediul angajatorului",
    "se acorda un spor de vechime de 10% din salariul de baza",
};

// Engine text values hold Windows-1250 bytes, so strings are encoded on the way in; writeSqlite()
// decodes them again.
QByteArray text(const QString &s)
{
    return cp1250::encode(s);
}

engine::Value textValue(const QString &s)
{
    return engine::Value::text(text(s));
}

// Flags pass through here too: a bool converts to 1 or 0, as the CIMC and CIMH columns need.
engine::Value number(double v)
{
    return engine::Value::number(v);
}

engine::Value date(QDate d)
{
    return engine::Value::date(d);
}

// Days stop at 28, so the date is valid in every month, February included. Both years are within
// the range.
QDate someDate(Random &r, int fromYear, int toYear)
{
    return QDate(r.between(fromYear, toYear), r.between(1, 12), r.between(1, 28));
}

// Stays text because leading zeros count: six digits may come out as "004210".
QString digits(Random &r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + r.between(0, 9));
    return s;
}

// Joins clauses until the text is within 60 characters of the limit or a one in four chance ends
// it. For 250 it stops adding at 190, yet a text of 189 with a clause of 88 and its comma and
// blank reaches 279, so the end is cut.
QString sentence(Random &r, int maxLength)
{
    QString s = QString::fromLatin1(r.pick(clauses));
    while (s.size() < maxLength - 60 && r.between(0, 3) != 0)
        s += QStringLiteral(", ") + QString::fromLatin1(r.pick(clauses));
    return s.left(maxLength);
}

// What an act needs to know of its contract, so that its unit, employee and date agree with it.
struct Contract
{
    int id;
    int unit;
    int employee;
    QDate start;
};

// Rows in field order, for each table.
struct Rows
{
    std::vector<std::vector<engine::Value>> unitati, salariati, cim, acte, log;
};

Rows generate(const Counts &counts)
{
    Random r(20240917);
    Rows rows;
    for (int id = 1; id <= counts.units; ++id) {
        rows.unitati.push_back(
            {number(id), textValue(unitName(id)),
             textValue(QStringLiteral("%1 nr. %2")
                           .arg(QString::fromLatin1(r.pick(streets)))
                           .arg(r.between(1, 200))),
             textValue(QString::fromLatin1(r.pick(localities))),
             textValue(QString::fromLatin1(r.pick(counties))),
             textValue(QStringLiteral("02%1").arg(digits(r, 8))),
             textValue(QStringLiteral("J%1/%2/%3")
                           .arg(r.between(1, 40), 2, 10, QLatin1Char('0'))
                           .arg(r.between(1, 9999))
                           .arg(r.between(1991, 2023))),
             textValue(QStringLiteral("RO%1").arg(digits(r, 8))),
             textValue(QStringLiteral("%1 %2").arg(QString::fromUtf8(r.pick(surnames)),
                                                   QString::fromUtf8(r.pick(firstNames))))});
    }
    std::vector<int> unitOf(counts.employees + 1);
    for (int id = 1; id <= counts.employees; ++id) {
        const int unit = r.between(1, counts.units);
        unitOf[size_t(id)] = unit;
        const bool permit = r.between(0, 19) == 0;
        const QString loc = QString::fromLatin1(r.pick(localities));
        rows.salariati.push_back(
            {number(unit), number(id),
             textValue(QStringLiteral("%1 %2").arg(QString::fromUtf8(r.pick(surnames)),
                                                   QString::fromUtf8(r.pick(firstNames)))),
             textValue(loc),
             textValue(QStringLiteral("%1 nr. %2, bl. %3, ap. %4")
                           .arg(QString::fromLatin1(r.pick(streets)))
                           .arg(r.between(1, 200))
                           .arg(r.between(1, 40))
                           .arg(r.between(1, 90))),
             textValue(QString::fromLatin1(r.pick(counties))),
             textValue(QStringLiteral("07%1").arg(digits(r, 8))), textValue(QStringLiteral("C.I.")),
             textValue(QStringLiteral("XR")), textValue(digits(r, 6)),
             textValue(QStringLiteral("SPCLEP ") + loc), date(someDate(r, 2005, 2023)),
             textValue(QString::number(r.between(1, 2)) + digits(r, 12)),
             textValue(permit ? QStringLiteral("PM") : QString()),
             textValue(permit ? digits(r, 7) : QString()),
             permit ? date(someDate(r, 2010, 2023)) : engine::Value()});
    }
    std::vector<Contract> contracts;
    for (int id = 1; id <= counts.contracts; ++id) {
        // Every employee has a contract; some have a second one.
        const int employee = id <= counts.employees ? id : r.between(1, counts.employees);
        const QDate signedOn = someDate(r, 2004, 2023);
        const bool fixedTerm = r.between(0, 4) == 0;
        const bool partTime = r.between(0, 5) == 0;
        const int months = fixedTerm ? r.between(3, 36) : 0;
        contracts.push_back({id, unitOf[size_t(employee)], employee, signedOn});
        rows.cim.push_back({number(unitOf[size_t(employee)]), number(employee), number(id),
                            number(r.between(1, 900)), date(signedOn), number(fixedTerm),
                            date(signedOn.addDays(1)),
                            fixedTerm ? date(signedOn.addMonths(months)) : engine::Value(),
                            number(months), textValue(QString::fromLatin1(r.pick(jobs))),
                            textValue(digits(r, 6)), number(partTime), number(partTime ? 4 : 8),
                            number(partTime ? 20 : 40), number(r.between(20, 25)),
                            number(r.between(150000, 900000) / 100.0)});
    }
    for (int id = 1; id <= counts.acts; ++id) {
        const Contract &c = contracts[size_t(r.between(0, counts.contracts - 1))];
        const QString kind = QString::fromLatin1(r.pick(actKinds));
        const QDate on = c.start.addDays(r.between(0, 3000));
        const bool decision = kind == QLatin1String("DECIZIE");
        rows.acte.push_back(
            {number(c.unit), number(c.employee), number(id), number(c.id),
             number(r.between(1, 400)), date(on), textValue(kind), textValue(sentence(r, 250)),
             textValue(kind == QLatin1String("CERERE") ? QString() : sentence(r, 250)),
             textValue(kind == QLatin1String("ACT ADITIONAL")
                           ? sentence(r, 250)
                           : (decision ? QStringLiteral("art. 55 lit. b)") : QString())),
             textValue(kind == QLatin1String("ACT ADITIONAL")
                           ? sentence(r, 250)
                           : (decision ? digits(r, 2) : QString())),
             textValue(decision ? QString::fromLatin1(r.pick(decisionKinds)) : QString()),
             decision ? date(on.addDays(r.between(1, 30))) : date(on)});
    }
    for (int id = 1; id <= counts.logRows; ++id) {
        rows.log.push_back({number(id), date(QDate(2024, 1, 1).addDays(id / 8)),
                            textValue(QStringLiteral("%1:%2:%3")
                                          .arg(r.between(8, 18), 2, 10, QLatin1Char('0'))
                                          .arg(r.between(0, 59), 2, 10, QLatin1Char('0'))
                                          .arg(r.between(0, 59), 2, 10, QLatin1Char('0'))),
                            textValue(QStringLiteral("Adaugare Unitatea: %1, Salariat: %2 %3")
                                          .arg(unitName(r.between(1, counts.units)),
                                               QString::fromUtf8(r.pick(surnames)),
                                               QString::fromUtf8(r.pick(firstNames)))),
                            textValue(QStringLiteral("BIROU-%1/contabil").arg(r.between(1, 4)))});
    }
    return rows;
}

// Names must match exactly. A name without a branch gets the log's rows, so a table added to
// schemas() needs its own branch here. The reference is valid as long as rows is.
const std::vector<std::vector<engine::Value>> &rowsOf(const Rows &rows, const QString &table)
{
    if (table == QLatin1String("Unitati"))
        return rows.unitati;
    if (table == QLatin1String("Salariati"))
        return rows.salariati;
    if (table == QLatin1String("CIM"))
        return rows.cim;
    if (table == QLatin1String("Acte"))
        return rows.acte;
    return rows.log;
}

// Gives CREATE TABLE "path", then the columns in brackets, one to a line. Both arguments go into
// one arg() call, so a percent sign in the path is not taken for a placeholder.
QString createStatement(const QString &path, const TableSchema &t)
{
    QStringList lines;
    for (const Column &c : t.columns)
        lines << QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.type));
    return QStringLiteral("CREATE TABLE \"%1\"\n(%2)").arg(path, lines.join(QStringLiteral(",\n")));
}

// Creates each table by a statement, then appends encoded records through a TableWriter, which
// spares parsing an INSERT per row. prepare() has emptied the folder, so no table of that name is
// there yet.
void writeDbf(const QString &folder, const Rows &rows)
{
    engine::Session session;
    for (const TableSchema &t : schemas()) {
        const QString path =
            folder + QLatin1Char('/') + QLatin1String(t.name) + QStringLiteral(".dbf");
        session.execute(cp1250::encode(createStatement(path, t)));
        engine::TableWriter writer(session.tables(), path);
        // The layout is read back from the table just created, and encodeRecord() gets it together
        // with the values in schema order.
        const QList<engine::FieldDef> fields = writer.current()->fields();
        for (const std::vector<engine::Value> &row : rowsOf(rows, QString::fromLatin1(t.name)))
            writer.append(engine::encodeRecord(fields, row));
    }
}

// Takes SQLITE_DONE and SQLITE_ROW as success too, since sqlite3_step reports them. The message is
// the connection's latest error, so the check must directly follow the call.
void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Writes the rows the engine got into one file, in a single transaction: a commit per row would be
// far slower. The indexes are made after the inserts, so they are built once from full tables
// instead of growing row by row.
void writeSqlite(const QString &file, const Rows &rows)
{
    sqlite3 *db = nullptr;
    check(db, sqlite3_open(QFile::encodeName(file).constData(), &db));
    // The journal mode has to be set before BEGIN, because SQLite will not switch to WAL inside a
    // transaction. The mode stays with the file for later connections.
    check(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL; BEGIN", nullptr, nullptr, nullptr));
    for (const TableSchema &t : schemas()) {
        QStringList columns;
        QStringList marks;
        for (const Column &c : t.columns) {
            const QString type = QLatin1String(c.type);
            // DATE and CHAR become TEXT, DECIMAL(10,0) becomes INTEGER and DECIMAL(10,2) becomes
            // REAL. The tests read the type strings of schemas() literally, so a blank before the
            // closing ",0)" would change the outcome.
            const QString decl = !type.startsWith(QLatin1String("DECIMAL")) ? QStringLiteral("TEXT")
                                 : type.endsWith(QLatin1String(",0)")) ? QStringLiteral("INTEGER")
                                                                       : QStringLiteral("REAL");
            columns << QStringLiteral("%1 %2").arg(QLatin1String(c.name), decl);
            marks << QStringLiteral("?");
        }
        // Lower case, as the SQLite statements of the engine bench write the names.
        const QString table = QString::fromLatin1(t.name).toLower();
        check(db, sqlite3_exec(db,
                               qPrintable(QStringLiteral("CREATE TABLE %1 (%2)")
                                              .arg(table, columns.join(QStringLiteral(", ")))),
                               nullptr, nullptr, nullptr));
        // Prepared once per table and run again for each row, so the text is parsed once.
        sqlite3_stmt *insert = nullptr;
        check(db, sqlite3_prepare_v2(db,
                                     qPrintable(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                                    .arg(table, marks.join(QStringLiteral(", ")))),
                                     -1, &insert, nullptr));
        for (const std::vector<engine::Value> &row : rowsOf(rows, QString::fromLatin1(t.name))) {
            for (int i = 0; i < int(row.size()); ++i) {
                // Value i belongs to column i of the schema, while SQLite counts its parameters
                // from 1.
                const engine::Value &v = row[size_t(i)];
                if (v.isNumber()) {
                    // The same test as for the declared column type, so whole numbers are stored
                    // as integers and SALAR as a double.
                    if (QLatin1String(t.columns[size_t(i)].type).endsWith(QLatin1String(",0)")))
                        sqlite3_bind_int64(insert, i + 1, qint64(v.toNumber()));
                    else
                        sqlite3_bind_double(insert, i + 1, v.toNumber());
                } else if (v.isDate()) {
                    // The converted text is a temporary that ends with this statement;
                    // SQLITE_TRANSIENT makes SQLite copy it before that. ISO form lets text
                    // comparison follow date order.
                    sqlite3_bind_text(insert, i + 1, qPrintable(v.toDate().toString(Qt::ISODate)),
                                      -1, SQLITE_TRANSIENT);
                } else if (v.isText()) {
                    const QByteArray utf8 = cp1250::decode(v.toText()).toUtf8();
                    sqlite3_bind_text(insert, i + 1, utf8.constData(), int(utf8.size()),
                                      SQLITE_TRANSIENT);
                } else {
                    // An empty value, such as the end date of a contract without a term.
                    sqlite3_bind_null(insert, i + 1);
                }
            }
            check(db, sqlite3_step(insert));
            // A reset keeps the old bindings, but the loop above binds each column again, NULL
            // included, so nothing carries over from the previous row.
            sqlite3_reset(insert);
        }
        // Must come before the close, as sqlite3_close refuses while a statement is still open.
        sqlite3_finalize(insert);
    }
    // What a careful user adds: the ids as keys, and the orders and filters the program uses.
    check(db, sqlite3_exec(db,
                           "CREATE UNIQUE INDEX unitati_id ON unitati(IDUNIT);"
                           "CREATE INDEX unitati_name ON unitati(NUMEU);"
                           "CREATE UNIQUE INDEX salariati_id ON salariati(IDSAL);"
                           "CREATE INDEX salariati_list ON salariati(IDUNIT, NUME);"
                           "CREATE UNIQUE INDEX cim_id ON cim(IDCIM);"
                           "CREATE INDEX cim_list ON cim(IDSAL, DATAC);"
                           "CREATE UNIQUE INDEX acte_id ON acte(IDACT);"
                           "CREATE INDEX acte_list ON acte(IDCIM, DATAA);"
                           "CREATE INDEX acte_unit ON acte(IDUNIT, DATAA);"
                           "CREATE UNIQUE INDEX log_id ON log(IDLOG);"
                           "COMMIT; ANALYZE;",
                           nullptr, nullptr, nullptr));
    // Closing the last connection moves the write-ahead log into the main file, so the engine
    // bench can copy that file alone.
    sqlite3_close(db);
}

} // namespace

// The one description both writers work from: names and types for the CREATE statements, and the
// order in which generate() lists its values. A column added or moved here needs the same change
// there, and a higher Version. The list is built on the first call and shared afterwards.
const std::vector<TableSchema> &schemas()
{
    static const std::vector<TableSchema> all = {
        {"Log",
         {{"IDLOG", "DECIMAL(10,0)"},
          {"DATAL", "DATE"},
          {"ORA", "CHAR(12)"},
          {"ACTIUNE", "CHAR(120)"},
          {"UTILIZATOR", "CHAR(16)"}}},
        {"Unitati",
         {{"IDUNIT", "DECIMAL(10,0)"},
          {"NUMEU", "CHAR(40)"},
          {"ADRESAU", "CHAR(80)"},
          {"LOCU", "CHAR(32)"},
          {"JUDU", "CHAR(32)"},
          {"TELU", "CHAR(32)"},
          {"RJ", "CHAR(24)"},
          {"CF", "CHAR(13)"},
          {"REPREZ", "CHAR(32)"}}},
        {"Salariati",
         {{"IDUNIT", "DECIMAL(10,0)"},
          {"IDSAL", "DECIMAL(10,0)"},
          {"NUME", "CHAR(40)"},
          {"LOC", "CHAR(32)"},
          {"ADRESA", "CHAR(80)"},
          {"JUD", "CHAR(32)"},
          {"TEL", "CHAR(32)"},
          {"TIPCI", "CHAR(4)"},
          {"CISERIA", "CHAR(6)"},
          {"CINR", "CHAR(12)"},
          {"CIELIB", "CHAR(40)"},
          {"CIDATA", "DATE"},
          {"CNP", "CHAR(13)"},
          {"PMSERIA", "CHAR(6)"},
          {"PMNR", "CHAR(12)"},
          {"PMDATA", "DATE"}}},
        {"CIM",
         {{"IDUNIT", "DECIMAL(10,0)"},
          {"IDSAL", "DECIMAL(10,0)"},
          {"IDCIM", "DECIMAL(10,0)"},
          {"NRC", "DECIMAL(10,0)"},
          {"DATAC", "DATE"},
          {"CIMC", "DECIMAL(6,0)"},
          {"DATASTART", "DATE"},
          {"DATASTOP", "DATE"},
          {"NRLUNI", "DECIMAL(6,0)"},
          {"FUNCTIA", "CHAR(50)"},
          {"COR", "CHAR(10)"},
          {"CIMH", "DECIMAL(6,0)"},
          {"OREZI", "DECIMAL(6,0)"},
          {"ORESAPT", "DECIMAL(6,0)"},
          {"ZILECON", "DECIMAL(6,0)"},
          {"SALAR", "DECIMAL(10,2)"}}},
        {"Acte",
         {{"IDUNIT", "DECIMAL(10,0)"},
          {"IDSAL", "DECIMAL(10,0)"},
          {"IDACT", "DECIMAL(10,0)"},
          {"IDCIM", "DECIMAL(10,0)"},
          {"NRA", "DECIMAL(10,0)"},
          {"DATAA", "DATE"},
          {"TIPACT", "CHAR(16)"},
          {"OBS1", "CHAR(250)"},
          {"OBS2", "CHAR(250)"},
          {"OBS3", "CHAR(250)"},
          {"OBS4", "CHAR(250)"},
          {"TIPDEC", "CHAR(12)"},
          {"DATASTOP", "DATE"}}},
    };
    return all;
}

// Counts through the words first, then the tails, then the number. Id 1 is "SC AgroNord 1 SRL", id
// 21 "SC AgroSud 1 SRL", and id 241, after all 240 pairs, "SC AgroNord 2 SRL". Names are therefore
// unique. Ids start at 1; 0 would give a negative index.
QString unitName(int id)
{
    static const int words = int(std::size(unitWords));
    static const int tails = int(std::size(unitTails));
    const int i = id - 1;
    return QStringLiteral("SC %1%2 %3 SRL")
        .arg(QLatin1String(unitWords[i % words]))
        .arg(QLatin1String(unitTails[(i / words) % tails]))
        .arg(i / (words * tails) + 1);
}

// Each count grows in step with the scale, so the averages per unit stay the same: 20 employees,
// 30 contracts and 200 acts.
Counts countsAt(int scale)
{
    return {300 * scale, 6000 * scale, 9000 * scale, 60000 * scale, 1001 * scale};
}

// The folder name holds the version and the scale, as in "office-v1-x2", so data of different
// scales stand side by side. The caller gets paths into the cache itself and should copy what it
// means to change.
Paths prepare(const QString &folder, int scale)
{
    const QString root = folder + QStringLiteral("/office-v%1-x%2").arg(Version).arg(scale);
    const Paths paths{root + QStringLiteral("/dbf"), root + QStringLiteral("/office.sqlite"),
                      countsAt(scale)};
    const QString done = root + QStringLiteral("/complete");
    // The stamp alone decides: the tables are not looked at, so a change made to the cached files
    // is carried into later runs.
    if (QFile::exists(done))
        return paths;
    // Without a stamp, whatever is there comes from a build that did not finish. It is removed, as
    // the CREATE TABLE statements expect to start from nothing.
    QDir(root).removeRecursively();
    QDir().mkpath(paths.dbfFolder);
    const Rows rows = generate(paths.counts);
    writeDbf(paths.dbfFolder, rows);
    writeSqlite(paths.sqliteFile, rows);
    // Written after both writers have returned. If either throws or the program stops midway, the
    // stamp is missing and the next call starts over.
    QFile stamp(done);
    if (!stamp.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the data stamp");
    return paths;
}

void writeSettings(const QString &folder)
{
    files::replaceFile(folder + QStringLiteral("/Vemora.set"), "[INDEX]\r\nIDUNIT=1\r\n",
                       files::Permissions::Private);
}

} // namespace officedata
