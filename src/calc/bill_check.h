#pragma once

#include "calc/billing.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// A supplier's bill set beside the user's own readings and stored prices: each billed figure
// against the one recomputed from the readings, and the findings worth writing to the supplier.
namespace zx {

// A bill as the supplier printed it. Readings in counter units; consumption in the billing unit
// (kWh for gas); prices per billing unit; the standing charge per year.
struct SupplierBill
{
    QString id;
    QString nummer;
    QDate datum;
    QDate von; // first day
    QDate bis; // last day, as printed; the end reading is taken on this day
    Decimal anfangsstand;
    bool anfangGeschaetzt = false;
    Decimal endstand;
    bool endGeschaetzt = false;
    Decimal verbrauch;
    QList<PricePeriod> arbeitspreise; // each from its day (the first from von); grundpreis unused
    Decimal grundpreis;               // per year
    Decimal gesamt;
    Decimal abschlaege;
    Decimal betrag; // amount due; negative: a credit
};

// One line of the comparison.
struct CheckLine
{
    enum What { Anfangsstand, Endstand, Verbrauch, Arbeitspreis, Grundpreis, Gesamt, Abschlaege, Betrag };
    What what;
    Decimal billed;
    Decimal own;
    bool differs = false;
    QDate date;                             // the readings' and prices' day
    ValueSource source = ValueSource::None; // how the own reading was obtained
    bool billedEstimated = false;           // the billed reading is marked "geschätzt"
};

// A finding, with what it needs to be put into a sentence.
struct CheckFinding
{
    enum Kind {
        EstimatedDespiteOwnReading, // date: billed date; ownDate/own: the own reading close by
        ReadingDiffers,             // billed vs own, percent of the period's consumption
        PriceDiffers,               // date: from when; billed vs own (stored)
        StandingChargeDiffers,
        ConsumptionArithmetic, // billed end - start (and exchanges) vs billed consumption
        TotalArithmetic,       // the bill's own parts vs its total
        AmountArithmetic,      // total - advances vs amount due
        AdvancesDiffer,        // billed advances vs stored ones due in the period
    };
    Kind kind;
    bool start = false; // for the readings: the start reading (else the end)
    QDate date;
    QDate ownDate;
    Decimal billed;
    Decimal own;
    Decimal percent; // ReadingDiffers: the difference in percent of the period's consumption
};

struct BillCheck
{
    enum Status { Ok, EndBeforeStart, NotCovered, NoGasFactor };
    Status status = Ok;
    QList<CheckLine> lines;
    QList<CheckFinding> findings;
    // The own readings of the period, from the start to the end day, as evidence.
    QList<SeriesPoint> ownReadings;
    Decimal ownConsumptionCounted; // counter units
};

// Whether the user's readings can judge the bill: the period runs forward and lies within the
// readings (start and end reading known without projection).
BillCheck::Status billPeriodStatus(const BillMeter &meter, const QDate &von, const QDate &bis);

// Compares the bill with the readings and stored prices of `meter`.
BillCheck checkBill(const BillMeter &meter, const SupplierBill &bill);

// Billed price periods as stored text "yyyy-mm-dd=0.30;yyyy-mm-dd=0.40" and back; nothing for a
// text that is not of that form.
QString storedPriceList(const QList<PricePeriod> &prices);
std::optional<QList<PricePeriod>> priceListFromStored(const QString &text);

} // namespace zx
