#include "demo_data.h"

#include "platform/clock.h"
#include "platform/date_text.h"
#include "store/database.h"
#include "store/records.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <utility>

namespace zx {

namespace {

// Keys of one table: the first from the store's own rule, the rest counted on from there, which
// gives the same keys as asking again after every insert without scanning the table each time.
class KeySequence
{
public:
    KeySequence(Database &db, const QString &prefix, const QString &table, const QString &keyColumn) : m_prefix(prefix)
    {
        const QString first = newRecordKey(db, prefix, table, keyColumn);
        m_next = first.mid(prefix.size()).toLongLong();
        if (m_next < 1)
            m_next = 1;
    }
    QString take() { return m_prefix + QString::number(m_next++).rightJustified(8, QLatin1Char('0')); }

private:
    QString m_prefix;
    qint64 m_next = 1;
};

struct ObjectTemplate
{
    const char *bezeichnung, *art, *merkmale, *strasse, *ort, *verwalter, *telefon, *mobil, *bemerkung;
};

const ObjectTemplate kObjects[] = {
    {"Wohnhaus Lindenstraße", "Einfamilienhaus", "Baujahr 1978, Dach gedämmt 2015, Gasbrennwertheizung",
     "Lindenstraße 12", "79098 Freiburg im Breisgau", "Jürgen Müller", "0761 4567890", "0171 2345678",
     "Zähler im Keller, Schlüssel bei Frau Köhler (Nr. 14)."},
    {"Wohnung Königsallee", "Eigentumswohnung", "3. OG links, 84 m², Fernwärme", "Königsallee 45", "40212 Düsseldorf",
     "Hausverwaltung Schäfer GmbH", "0211 8765432", "", "Ablesung zusammen mit dem Hausmeister."},
    {"Ferienhaus Müritz", "Ferienhaus", "Seegrundstück, Wärmepumpe, Photovoltaik 9,8 kWp", "Am Seeufer 3",
     "17192 Waren (Müritz)", "Familie Weiß", "03991 123456", "0160 9876543",
     "Im Winter nur gelegentlich bewohnt; Frostschutz prüfen."},
    {"Bäckerei Süßmann", "Gewerbeeinheit", "Ladenlokal mit Backstube, Starkstrom", "Marktplatz 7", "97070 Würzburg",
     "Grundstücksgesellschaft Löwe & Partner", "0931 334455", "", "Schlüssel für den Zählerraum im Büro."},
    {"Garage Südring", "Garage", "Doppelgarage mit Wallbox", "Südring 88", "28199 Bremen", "Jürgen Müller",
     "0421 556677", "", "Wallbox seit März über eigenen Zähler."},
};

// One kind of meter with its reading pattern: a daily rate that swings with the seasons
// (largest in mid-January for a positive swing, in mid-July for a negative one).
struct MeterKind
{
    const char *bezeichnung;
    int zaehlerTyp;
    int farbe;
    const char *einheit;
    const char *kosten; // stored form; empty: no price
    const char *zusatzzahl;
    const char *brennwert;
    int intervall;
    int erinnerung;
    const char *standort;
    const char *beschreibung;
    double start;       // a typical start reading
    double dailyRate;   // units per day on average
    double seasonSwing; // -1..1
    int decimals;
};

const MeterKind kKinds[] = {
    {"Strom Haushalt", 0, 3, "kWh", "0.3240", "", "", 3, 1, "Keller, Hausanschlussraum",
     "Zweirichtungszähler, Ablesung am Monatsanfang.", 23817.4, 8.6, 0.22, 1},
    {"Gas Heizung", 1, 4, "m³", "0.1150", "0.9536", "11.245", 3, 1, "Heizungsraum",
     "Balgengaszähler G4; Zustandszahl und Brennwert laut Jahresabrechnung.", 8123.456, 4.1, 0.85, 3},
    {"Kaltwasser", 0, 1, "cbm", "4.36", "", "", 4, 0, "Keller, hinter der Tür", "Hauptwasserzähler, Eichung bis 2027.",
     512.3, 0.31, -0.10, 1},
    {"Warmwasser Bad", 0, 4, "cbm", "", "", "", 4, 1, "Bad, unter dem Waschbecken",
     "Kein eigener Preis: wird über die Nebenkosten abgerechnet.", 87.6, 0.11, 0.05, 1},
    {"Wärmemenge", 0, 0, "kWh", "", "", "", 5, 0, "Flur, Verteilerkasten", "Funkablesung durch den Messdienst.",
     10450.0, 32.0, 0.90, 1},
    {"Photovoltaik Einspeisung", 0, 2, "kWh", "0.0820", "", "", 3, 0, "Dachboden, Wechselrichter",
     "Einspeisevergütung nach EEG.", 1520.0, 11.5, -0.70, 1},
    {"Strom Wärmepumpe", 0, 3, "kWh", "0.2650", "", "", 2, 0, "Technikraum", "Wärmepumpentarif mit Sperrzeiten.",
     4210.0, 13.0, 0.75, 1},
    {"Gartenwasser", 0, 2, "cbm", "", "", "", 0, 0, "Garten, Zapfstelle", "Abzugszähler, nur im Sommer genutzt.", 23.1,
     0.14, -0.90, 1},
    {"Gas Ferienhaus", 1, 4, "m³", "", "0.9712", "10.874", 6, 1, "Abstellraum", "Flüssiggas-Tank mit Gaszähler.",
     1234.567, 1.2, 0.80, 3},
    {"Allgemeinstrom Treppenhaus", 0, 1, "kWh", "0.3590", "", "", 1, 0, "Treppenhaus, Zählerschrank",
     "Beleuchtung, Klingel, Aufzug.", 6543.2, 3.2, 0.30, 1},
};
constexpr int kKindCount = int(std::size(kKinds));
constexpr int kGasKind = 1;

const char *const kRemarks[] = {
    "Ablesung durch die Stadtwerke",
    "Selbstablesung, Foto gespeichert",
    "Geschätzt – Zähler war nicht zugänglich",
    "Urlaub, Heizung auf Frostschutz",
    "Batterie im Funkmodul gewechselt",
    "Abschlag erhöht auf 85 €",
    "Mieterwechsel: Übergabeprotokoll unterschrieben",
    "Wartung durch den Kundendienst",
    "Rohrbruch im Garten repariert, Verbrauch erhöht",
    "Nachzahlung überwiesen",
    "Zählertausch angekündigt für nächstes Frühjahr",
    "Besonders kalter Monat, viel geheizt",
    "Gäste über die Feiertage",
    "Plombe geprüft, alles in Ordnung",
};

struct ContactTemplate
{
    int typ; // 1 supplier, 2 service, 3 owner
    const char *firma, *name, *strasse, *ort, *telefon, *mobil, *mail, *bemerkung;
};

const ContactTemplate kSupplier = {1,
                                   "Stadtwerke Südstadt GmbH",
                                   "Kundenservice",
                                   "Versorgungsweg 1",
                                   "79100 Freiburg im Breisgau",
                                   "0800 1234567",
                                   "",
                                   "service@stadtwerke-suedstadt.example",
                                   "Kundennummer auf der Jahresabrechnung; Zählerstände auch über das Kundenportal."};
const ContactTemplate kService = {2,
                                  "Messdienst Größer & Söhne",
                                  "Herr Bäumer",
                                  "Industriestraße 17",
                                  "79108 Freiburg im Breisgau",
                                  "0761 998877",
                                  "0152 3344556",
                                  "termine@messdienst-groesser.example",
                                  "Termine für den Zählertausch eine Woche vorher absprechen."};
const ContactTemplate kOwner = {3,
                                "",
                                "Renate Schön",
                                "Königsallee 45",
                                "40212 Düsseldorf",
                                "0211 112233",
                                "0170 5566778",
                                "r.schoen@example.org",
                                "Vermieterin; Nebenkostenabrechnung jeweils im Mai."};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Average units per day at a date, before the random spread.
double seasonalRate(const MeterKind &kind, const QDate &day)
{
    const double phase = 2.0 * std::numbers::pi * (day.dayOfYear() - 15) / 365.25;
    return std::max(0.0, kind.dailyRate * (1.0 + kind.seasonSwing * std::cos(phase)));
}

QDate stepBack(const QDate &from, int intervall, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> jitter(-3, 3);
    switch (intervall) {
    case 1:
        return from.addDays(-1);
    case 2:
        return from.addDays(-7);
    case 3:
        return from.addMonths(-1).addDays(jitter(rng) / 2);
    case 4:
        return from.addMonths(-3).addDays(jitter(rng));
    case 5:
        return from.addMonths(-6).addDays(jitter(rng));
    case 6:
        return from.addYears(-1).addDays(jitter(rng));
    default:
        return from.addDays(-std::uniform_int_distribution<int>(20, 60)(rng));
    }
}

// Reading dates from the oldest to the newest, strictly increasing. With count 0 the series
// covers `years` years before `end`.
QList<QDate> readingDates(const QDate &end, int intervall, int count, int years, std::mt19937 &rng)
{
    // A long fixed series at the meter's own interval could reach back before year 1000, which
    // the stored form "yyyy-mm-dd" cannot hold; such a series is read daily instead.
    const int daysPerStep[] = {40, 1, 7, 30, 91, 182, 365};
    if (count > 0 && qint64(count) * daysPerStep[std::clamp(intervall, 0, 6)] > 100 * 365)
        intervall = 1;
    QList<QDate> backwards;
    const QDate earliest = end.addYears(-years);
    QDate d = end.addDays(-std::uniform_int_distribution<int>(0, intervall == 1 ? 0 : 5)(rng));
    while (count > 0 ? backwards.size() < count : d > earliest) {
        if (!backwards.isEmpty() && d >= backwards.constLast())
            d = backwards.constLast().addDays(-1);
        backwards.append(d);
        d = stepBack(d, intervall, rng);
    }
    if (backwards.isEmpty())
        backwards.append(end);
    return QList<QDate>(backwards.crbegin(), backwards.crend());
}

QString numberText(double value, int decimals)
{
    return QString::number(value, 'f', decimals); // always a decimal point
}

void insertContact(Database &db, KeySequence &keys, const QString &meterId, const ContactTemplate &c)
{
    db.execute(QStringLiteral("INSERT INTO tab_kontakte (Kontakt_ID, Zaehler_ID, Typ, Firma, Name, Strasse, Ort, "
                              "Telefon, Mobil, Mail, Bemerkung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {keys.take(), meterId, c.typ, text(c.firma), text(c.name), text(c.strasse), text(c.ort), text(c.telefon),
                text(c.mobil), text(c.mail), text(c.bemerkung)});
}

// A priced meter's prices: the current one (its Kosten) since the last third of its readings, two
// lower ones before; the advance payment goes up with the last change. No random numbers, so the
// rest of the data stays what the seed gives.
// What insertTariffs stored, for the demo bill.
struct DemoTariffs
{
    QList<QDate> from;
    QList<QString> price;
    QList<QString> standing;
    QList<QDate> advanceFrom;
    QList<double> advance;

    int indexAt(const QDate &day) const
    {
        int i = 0;
        for (int k = 0; k < from.size(); ++k)
            if (from.at(k) <= day)
                i = k;
        return i;
    }
    double advanceAt(const QDate &day) const
    {
        double a = 0;
        for (int k = 0; k < advanceFrom.size(); ++k)
            if (advanceFrom.at(k) <= day)
                a = advance.at(k);
        return a;
    }
};

DemoTariffs insertTariffs(Database &db, KeySequence &tariffKeys, KeySequence &advanceKeys, const QString &meterId,
                          const MeterKind &kind, const QDate &start, const QDate &end)
{
    DemoTariffs stored;
    const double price = QString::fromUtf8(kind.kosten).toDouble();
    const qint64 span = start.daysTo(end);
    const auto firstOfMonth = [](const QDate &d) { return QDate(d.year(), d.month(), 1); };
    const QDate second = firstOfMonth(start.addDays(span / 3));
    const QDate third = firstOfMonth(start.addDays(2 * span / 3));
    const QList<QDate> starts{start, second, third};
    const QList<double> factors{0.86, 0.93, 1.0};
    const double basePerYear = kind.zaehlerTyp == 1 ? 168.0 : 132.0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && starts.at(i) <= starts.at(i - 1))
            continue;
        stored.from << starts.at(i);
        stored.price << (i == 2 ? QString::fromUtf8(kind.kosten) : numberText(price * factors.at(i), 4));
        stored.standing << numberText(basePerYear * factors.at(i), 2);
        db.execute(QStringLiteral("INSERT INTO tab_tarife (Tarif_ID, Zaehler_ID, GueltigAb, Arbeitspreis, Grundpreis, "
                                  "Lieferant) VALUES (?, ?, ?, ?, ?, ?)"),
                   {tariffKeys.take(), meterId, dateToStored(starts.at(i)), stored.price.last(), stored.standing.last(),
                    QStringLiteral("Stadtwerke Freiburg")});
    }
    // About what a month costs, in whole euros; gas is priced per kWh.
    const double perUnit = kind.zaehlerTyp == 1 ? price * QString::fromUtf8(kind.zusatzzahl).toDouble() *
                                                      QString::fromUtf8(kind.brennwert).toDouble()
                                                : price;
    const double monthly = std::max(1.0, std::round(kind.dailyRate * 30.4 * perUnit + basePerYear / 12.0));
    db.execute(
        QStringLiteral("INSERT INTO tab_abschlaege (Abschlag_ID, Zaehler_ID, GueltigAb, Betrag) VALUES (?, ?, ?, ?)"),
        {advanceKeys.take(), meterId, dateToStored(firstOfMonth(start).addMonths(1)),
         numberText(std::round(monthly * 0.9), 0)});
    stored.advanceFrom << firstOfMonth(start).addMonths(1);
    stored.advance << std::round(monthly * 0.9);
    if (third > start) {
        db.execute(QStringLiteral("INSERT INTO tab_abschlaege (Abschlag_ID, Zaehler_ID, GueltigAb, Betrag) VALUES "
                                  "(?, ?, ?, ?)"),
                   {advanceKeys.take(), meterId, dateToStored(third), numberText(monthly, 0)});
        stored.advanceFrom << third;
        stored.advance << monthly;
    }
    return stored;
}

// A supplier's bill over about a year from the month after the meter's start, up to a reading the
// user took: the end reading marked estimated and 3 % of the consumption too high, and an
// Arbeitspreis 2 cents above the agreed one; the bill's own arithmetic is right. Readings are
// (date, reading) from the meter's start; a counter that was replaced ends the period before.
void insertDemoBill(Database &db, KeySequence &billKeys, const QString &meterId, const DemoTariffs &t,
                    const QList<std::pair<QDate, double>> &readings)
{
    if (readings.size() < 3)
        return;
    const QDate von = QDate(readings.first().first.year(), readings.first().first.month(), 1).addMonths(1);
    QDate bis;
    for (qsizetype k = 1; k < readings.size(); ++k) {
        if (readings.at(k).second < readings.at(k - 1).second || readings.at(k).first > von.addYears(1))
            break;
        bis = readings.at(k).first;
    }
    if (!bis.isValid() || von.daysTo(bis) < 60)
        return;
    const auto at = [&](const QDate &day) -> std::optional<double> {
        for (qsizetype k = 1; k < readings.size(); ++k) {
            const auto &[d0, s0] = readings.at(k - 1);
            const auto &[d1, s1] = readings.at(k);
            if (d0 <= day && day <= d1)
                return d0 == d1 ? s1 : s0 + (s1 - s0) * double(d0.daysTo(day)) / double(d0.daysTo(d1));
        }
        return std::nullopt;
    };
    const auto start = at(von);
    const auto last = at(bis);
    if (!start || !last)
        return;
    const double anfang = std::round(*start * 10.0) / 10.0;
    const double ende = std::round((*last + 0.03 * (*last - *start)) * 10.0) / 10.0;
    const double verbrauch = ende - anfang;
    const int i = t.indexAt(von);
    const double preis = t.price.at(i).toDouble() + 0.02;
    const double grund = t.standing.at(i).toDouble();
    const double days = double(von.daysTo(bis) + 1);
    const double gesamt = std::round((verbrauch * preis + grund * days / 365.0) * 100.0) / 100.0;
    double abschlaege = 0;
    for (QDate due = von; due <= bis; due = due.addMonths(1))
        abschlaege += t.advanceAt(due);
    db.execute(
        QStringLiteral("INSERT INTO tab_rechnungen (Rechnung_ID, Zaehler_ID, Nummer, Datum, Von, Bis, "
                       "Anfangsstand, AnfangGeschaetzt, Endstand, EndGeschaetzt, Verbrauch, Arbeitspreise, "
                       "Grundpreis, Gesamt, Abschlaege, Betrag) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 1, ?, ?, ?, ?, "
                       "?, ?)"),
        {billKeys.take(), meterId, QStringLiteral("SW-%1-004711").arg(bis.year()), dateToStored(bis.addDays(20)),
         dateToStored(von), dateToStored(bis), numberText(anfang, 1), numberText(ende, 1), numberText(verbrauch, 1),
         QString(dateToStored(von) + QLatin1Char('=') + numberText(preis, 4)), t.standing.at(i), numberText(gesamt, 2),
         numberText(abschlaege, 2), numberText(gesamt - abschlaege, 2)});
}

// Calibration period in years of each kind above (electricity 8, gas 8, cold water 6, warm water and
// heat 5).
const int kCalibrationYears[] = {8, 8, 6, 5, 5, 8, 8, 6, 8, 8};
static_assert(std::size(kCalibrationYears) == std::size(kKinds));
// The first meter of this kind (warm water) has a calibration that ended last year: the reminder
// and its card show it.
constexpr int kCalibrationDueKind = 3;

// The first meter's counter was replaced halfway through its readings: the new one starts at 0.
constexpr int kExchangeMeter = 0;
// The heat pump's counter has four digits and rolls over from 9999 to 0000 (about once a year).
constexpr int kRolloverKind = 6;
constexpr int kRolloverDigits = 4;

// Installation and calibration years of a meter, in the extras row it may share with other fields.
void insertCalibration(Database &db, const QString &meterId, int einbaujahr, int geeichtBis)
{
    db.execute(QStringLiteral("INSERT OR IGNORE INTO tab_zaehler_zusatz (Zaehler_ID) VALUES (?)"), {meterId});
    db.execute(QStringLiteral("UPDATE tab_zaehler_zusatz SET Einbaujahr = ?, GeeichtBis = ? WHERE Zaehler_ID = ?"),
               {einbaujahr, geeichtBis, meterId});
}

} // namespace

int demoMeterKindCount()
{
    return kKindCount;
}

int demoGasMeterKind()
{
    return kGasKind;
}

DemoDataSummary writeDemoData(Database &db, const DemoDataOptions &options)
{
    DemoDataSummary summary;
    std::mt19937 rng(options.seed);
    std::uniform_real_distribution<double> spread(0.88, 1.12);
    std::uniform_int_distribution<int> percent(0, 99);
    const QDate end = options.endDate.isValid() ? options.endDate : today();

    TransactionGuard transaction(db);
    KeySequence objectKeys(db, QStringLiteral("OB"), QStringLiteral("tab_objekte"), QStringLiteral("Objekt_ID"));
    KeySequence meterKeys(db, QStringLiteral("ZH"), QStringLiteral("tab_zaehler"), QStringLiteral("Zaehler_ID"));
    KeySequence readingKeys(db, QStringLiteral("DT"), QStringLiteral("tab_daten"), QStringLiteral("Daten_ID"));
    KeySequence contactKeys(db, QStringLiteral("KT"), QStringLiteral("tab_kontakte"), QStringLiteral("Kontakt_ID"));

    QStringList objectIds;
    for (int i = 0; i < options.objects; ++i) {
        const ObjectTemplate &o = kObjects[i % std::size(kObjects)];
        const int round = i / int(std::size(kObjects));
        QString name = text(o.bezeichnung);
        if (round > 0)
            name += QLatin1Char(' ') + QString::number(round + 1);
        const QString id = objectKeys.take();
        db.execute(QStringLiteral("INSERT INTO tab_objekte (Objekt_ID, Bezeichnung, Art, Merkmale, Strasse, Ort, "
                                  "Verwalter, Telefon, Mobil, Bemerkung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, name, text(o.art), text(o.merkmale), text(o.strasse), text(o.ort), text(o.verwalter),
                    text(o.telefon), text(o.mobil), text(o.bemerkung)});
        objectIds << id;
        ++summary.objects;
    }

    // Priced meters get their prices and advance payments where the file has those tables.
    const bool withTariffs =
        db.tableExists(QStringLiteral("tab_tarife")) && db.tableExists(QStringLiteral("tab_abschlaege"));
    KeySequence tariffKeys(db, QStringLiteral("TA"), QStringLiteral("tab_tarife"), QStringLiteral("Tarif_ID"));
    KeySequence advanceKeys(db, QStringLiteral("AB"), QStringLiteral("tab_abschlaege"), QStringLiteral("Abschlag_ID"));
    const bool withBills = withTariffs && db.tableExists(QStringLiteral("tab_rechnungen"));
    KeySequence billKeys(db, QStringLiteral("RE"), QStringLiteral("tab_rechnungen"), QStringLiteral("Rechnung_ID"));

    // Installation and calibration years where the file has the meters' extras table.
    const bool withExtras = db.tableExists(QStringLiteral("tab_zaehler_zusatz"));
    // One counter exchange where the file has the exchanges' table.
    const bool withExchanges = db.tableExists(QStringLiteral("tab_wechsel"));
    KeySequence exchangeKeys(db, QStringLiteral("ZW"), QStringLiteral("tab_wechsel"), QStringLiteral("Wechsel_ID"));

    int position = nextMeterPosition(db);
    for (int m = 0; m < options.meters; ++m) {
        const MeterKind &kind = kKinds[options.kind >= 0 ? options.kind % kKindCount : m % kKindCount];
        const int round = m / kKindCount;
        QString name = text(kind.bezeichnung);
        if (round > 0)
            name += QLatin1Char(' ') + QString::number(round + 1);
        // Every seventh meter belongs to no object; the others go round the objects.
        const QString objektId = objectIds.isEmpty() || m % 7 == 6 ? QString() : objectIds.at(m % objectIds.size());
        const int count = m < options.readingCounts.size() ? options.readingCounts.at(m) : options.readingsPerMeter;
        const QList<QDate> dates = readingDates(end, kind.intervall, count, std::max(1, options.years), rng);
        // The meter was read for the first time a few weeks before its first reading.
        const QDate startDate = dates.constFirst().addDays(-std::uniform_int_distribution<int>(7, 40)(rng));
        const double startStand = std::round(kind.start * spread(rng) * 10.0) / 10.0;

        const QString meterId = meterKeys.take();
        QString nummer = QStringLiteral("%1%2")
                             .arg(kind.zaehlerTyp == 1 ? QStringLiteral("G4-") : QStringLiteral("1EMH"))
                             .arg(std::uniform_int_distribution<int>(1000000, 9999999)(rng));
        db.execute(QStringLiteral("INSERT INTO tab_zaehler (Zaehler_ID, Objekt_ID, PositionNr, Bezeichnung, Nummer, "
                                  "ZaehlerTyp, Farbe, Einheit, Kosten, AnfangsStand, AnfangsDatum, Zusatzzahl, "
                                  "Brennwert, Intervall, Erinnerung, Standort, Beschreibung) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {meterId, objektId, position++, name, nummer, kind.zaehlerTyp, kind.farbe, text(kind.einheit),
                    text(kind.kosten), numberText(startStand, 1), dateToStored(startDate), text(kind.zusatzzahl),
                    text(kind.brennwert), kind.intervall, kind.erinnerung, text(kind.standort),
                    text(kind.beschreibung)});
        summary.meterIds << meterId;
        ++summary.meters;

        const int kindIndex = int(&kind - kKinds);
        // No random numbers for the exchange and the rollover, so the rest of the data stays what
        // the seed gives. The counter shows the running total less what the old counter counted.
        const bool withExchange = options.counterEvents && withExchanges && m == kExchangeMeter && dates.size() >= 4;
        const bool withRollover = options.counterEvents && withExtras && m == kindIndex && kindIndex == kRolloverKind;
        double counterOffset = 0.0;
        const auto shown = [&](double total) {
            const double scale = std::pow(10.0, kind.decimals);
            const double value = std::round((total - counterOffset) * scale) / scale;
            return withRollover ? std::fmod(value, std::pow(10.0, kRolloverDigits)) : value;
        };
        double stand = startStand;
        QList<std::pair<QDate, double>> written{{startDate, startStand}};
        QDate previous = startDate;
        for (qsizetype i = 0; i < dates.size(); ++i) {
            const QDate &date = dates.at(i);
            if (withExchange && i == dates.size() / 2) {
                const QDate day = previous.addDays(previous.daysTo(date) / 2);
                double used = 0.0;
                for (QDate d = previous; d < day; d = d.addDays(1))
                    used += seasonalRate(kind, d);
                const QString oldFinal = numberText(shown(stand + used), kind.decimals);
                db.execute(QStringLiteral("INSERT INTO tab_wechsel (Wechsel_ID, Zaehler_ID, Datum, AltEndstand, "
                                          "NeuAnfangsstand, AltNummer, NeuNummer, Bemerkung) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {exchangeKeys.take(), meterId, dateToStored(day), oldFinal, QStringLiteral("0"), nummer,
                            QString(nummer + QStringLiteral("-N")),
                            QStringLiteral("Turnustausch durch den Netzbetreiber")});
                // The readings after the exchange count from 0 on the new counter.
                counterOffset = oldFinal.toDouble();
                nummer += QStringLiteral("-N");
            }
            double used = 0.0;
            for (QDate day = previous; day < date; day = day.addDays(1))
                used += seasonalRate(kind, day);
            stand += used * spread(rng);
            const QString bemerkung =
                percent(rng) < 12
                    ? text(kRemarks[std::uniform_int_distribution<int>(0, int(std::size(kRemarks)) - 1)(rng)])
                    : QString();
            db.execute(
                QStringLiteral("INSERT INTO tab_daten (Daten_ID, Zaehler_ID, Datum, Stand, Bemerkung) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {readingKeys.take(), meterId, dateToStored(date), numberText(shown(stand), kind.decimals), bemerkung});
            ++summary.readings;
            previous = date;
            written.append({date, numberText(shown(stand), kind.decimals).toDouble()});
        }
        if (withExchange)
            db.execute(QStringLiteral("UPDATE tab_zaehler SET Nummer = ? WHERE Zaehler_ID = ?"), {nummer, meterId});

        if (withExtras) {
            // Valid for another one to five years, except the one meter whose calibration ended.
            const int geeichtBis =
                kindIndex == kCalibrationDueKind && m == kCalibrationDueKind ? end.year() - 1 : end.year() + 1 + m % 5;
            insertCalibration(db, meterId, geeichtBis - kCalibrationYears[kindIndex], geeichtBis);
            if (withRollover)
                db.execute(QStringLiteral("UPDATE tab_zaehler_zusatz SET Stellen = ? WHERE Zaehler_ID = ?"),
                           {kRolloverDigits, meterId});
        }
        if (withTariffs && kind.kosten[0] != '\0') {
            const DemoTariffs stored = insertTariffs(db, tariffKeys, advanceKeys, meterId, kind, startDate, end);
            // One supplier's bill to check: on the first meter.
            if (withBills && m == 0)
                insertDemoBill(db, billKeys, meterId, stored, written);
        }
        // Priced meters have their supplier; some a metering service; meters of a rented flat the owner.
        if (kind.kosten[0] != '\0') {
            insertContact(db, contactKeys, meterId, kSupplier);
            ++summary.contacts;
        }
        if (m % 3 == 1) {
            insertContact(db, contactKeys, meterId, kService);
            ++summary.contacts;
        }
        if (objectIds.size() > 1 && objektId == objectIds.at(1)) {
            insertContact(db, contactKeys, meterId, kOwner);
            ++summary.contacts;
        }
    }

    transaction.commit();
    return summary;
}

} // namespace zx
