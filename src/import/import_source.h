#pragma once

#include "import/import_values.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A file to import from, read into rows of cells: CSV in either encoding and with any of the
// usual separators, or the first (or a chosen) sheet of an .xlsx or .ods workbook.
namespace zx::import {

// Files larger than this are refused before they are read.
inline constexpr qint64 kMaxFileBytes = 50LL * 1024 * 1024;
// And tables with more rows than this.
inline constexpr qsizetype kMaxRows = 1000000;
// A sheet wider than this (the spreadsheets' own limit) is taken as damaged.
inline constexpr int kMaxColumns = 16384;

struct ImportCell
{
    enum Kind : quint8 {
        Text,   // as written in the file
        Number, // a spreadsheet's number cell: text in stored form (decimal point)
        Date    // a spreadsheet's date cell: text "yyyy-mm-dd"
    };
    QString text;
    Kind kind = Text;
};

struct ImportRow
{
    int line = 0; // the row (spreadsheet) or line (CSV) the user finds it at, from 1
    QList<ImportCell> cells;
};

struct ImportSheet
{
    QList<ImportRow> rows; // rows without any content are left out
    int columnCount = 0;
    DateSystem dates = DateSystem::Excel1900; // how number cells in a date column count days
};

enum class FileKind { Csv, Xlsx, Ods };
enum class TextEncoding { Utf8, Windows1252 };

struct CsvOptions
{
    TextEncoding encoding = TextEncoding::Utf8;
    QChar separator = QLatin1Char(';');
};

// A file opened for the import: its kind, for CSV its bytes and the options in use, for a
// workbook its sheets, and the current sheet read into rows.
struct ImportFile
{
    QString path;
    FileKind kind = FileKind::Csv;
    QByteArray bytes; // the whole file
    CsvOptions csv;
    QStringList sheetNames;
    int sheetIndex = 0;
    ImportSheet sheet;
};

// Reads a file: refuses one over kMaxFileBytes, tells CSV from a workbook by its content, for CSV
// guesses encoding and separator, reads the first sheet. False with a German message in *error
// when the file cannot be read, is too large, holds too many rows, or is binary or damaged.
bool openImportFile(const QString &path, ImportFile *file, QString *error);

// Reads the file again with other CSV options or another sheet (file->csv, file->sheetIndex).
bool reloadImportFile(ImportFile *file, QString *error);

// ---- the readers, for the tests and the ones above
// UTF-8 when the bytes start with its byte-order mark or are valid UTF-8 with at least one
// character beyond ASCII; else Windows-1252 (plain ASCII counts as UTF-8).
TextEncoding detectEncoding(const QByteArray &bytes);
// The separator (";", "," or tab) that splits the first lines most evenly into more than one field.
QChar detectSeparator(const QString &text);
// Splits CSV text: fields in double quotes may hold separators, line breaks and doubled quotes.
bool parseCsv(const QByteArray &bytes, const CsvOptions &options, ImportSheet *sheet, QString *error);
// The sheet names of a workbook in order, and one sheet's rows.
bool readXlsx(const QByteArray &bytes, int sheetIndex, QStringList *sheetNames, ImportSheet *sheet, QString *error);
bool readOds(const QByteArray &bytes, int sheetIndex, QStringList *sheetNames, ImportSheet *sheet, QString *error);

} // namespace zx::import
