/*
 * Reads a file chosen for import into an ImportSheet of text cells. openImportFile refuses
 * folders, oversized and binary files, tells a workbook from CSV by its leading bytes, and for CSV
 * guesses the encoding from all bytes and the separator from the first 256 KiB. It then hands the
 * ImportFile to reloadImportFile, which parses according to the kind. The whole file stays in
 * ImportFile::bytes, so reloadImportFile can parse it again after the user changes the encoding,
 * separator or sheet. parseCsv works on the raw bytes and decodes one field at a time.
 */
#include "import/import_source.h"

#include "platform/codepage.h"
#include "platform/error_cause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace zx::import {

namespace {

QString tooManyRows()
{
    // kMaxRows is written with German digit grouping, so the message shows the limit as a German
    // reader expects it.
    return QStringLiteral("Die Datei enthält mehr als %1 Zeilen. So viele Ablesungen können nicht auf einmal "
                          "importiert werden; bitte teilen Sie die Datei auf.")
        .arg(QLocale(QLocale::German).toString(qlonglong(kMaxRows)));
}

bool startsWithUtf8Bom(const QByteArray &bytes)
{
    // Used both by encoding detection and to skip the three mark bytes before parsing or sampling
    // the text.
    return bytes.startsWith("\xEF\xBB\xBF");
}

bool isZip(const QByteArray &bytes)
{
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

// Quote-aware count of `sep` in one line of the text, from `from` to the line's end.
int separatorsInLine(const QString &text, qsizetype from, qsizetype to, QChar sep)
{
    // Each double quote flips the quoted state, so a doubled quote inside a quoted field flips
    // twice and changes nothing; separators inside quotes are not counted. Each line is counted on
    // its own, so a quote left open on one line does not carry into the next.
    int n = 0;
    bool quoted = false;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == sep)
            ++n;
    }
    return n;
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF), checked without
// decoding the whole file.
bool validUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Walks each lead byte and its continuation bytes and returns false at the first sequence that
    // breaks the rules.
    while (i < n) {
        // Eight ASCII bytes at a time, the bulk of most files.
        if (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            // No high bit in any of the eight bytes means all eight are ASCII and need no further
            // check.
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uint code = 0;
        // Lead bytes 0xC0 and 0xC1 fall to the else branch because any two-byte form they start
        // would be overlong; 0xF5 and above would encode past U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            // A sequence cut off by the end of the data also fails here.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Three-byte forms below U+0800 are overlong, and D800 to DFFF are surrogates; four-byte
        // forms must lie from U+10000 to U+10FFFF. Two-byte forms need no check here, since their
        // lead-byte range already excludes overlong ones.
        if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += more + 1;
    }
    return true;
}

} // namespace

TextEncoding detectEncoding(const QByteArray &bytes)
{
    if (startsWithUtf8Bom(bytes))
        return TextEncoding::Utf8;
    // This cheap scan comes first: pure ASCII reads the same in both encodings and is reported as
    // UTF-8 without the full validation.
    bool beyondAscii = false;
    for (char c : bytes) {
        if (uchar(c) >= 0x80) {
            beyondAscii = true;
            break;
        }
    }
    if (!beyondAscii)
        return TextEncoding::Utf8;
    return validUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QChar detectSeparator(const QString &text)
{
    const QChar candidates[] = {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')};
    // The first lines that hold anything, at most 50 of them.
    QList<std::pair<qsizetype, qsizetype>> lines;
    qsizetype start = 0;
    while (start < text.size() && lines.size() < 50) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        // Lines holding only blanks, including a lone CR, are skipped so that trailing empty lines
        // do not vote.
        if (end > start && !QStringView(text).mid(start, end - start).trimmed().isEmpty())
            lines.append({start, end});
        start = end + 1;
    }
    QChar best = QLatin1Char(';');
    int bestScore = 0;
    // A candidate's score is the largest number of lines that share one count of it; lines without
    // the candidate do not count. Ten lines with four ';' each give ';' a score of 10. Only a
    // strictly higher score replaces the earlier candidate, so ties go to the order ';', ',', tab,
    // and text with no separator at all yields ';'.
    for (QChar sep : candidates) {
        QHash<int, int> counts; // separators per line -> lines
        for (const auto &l : lines) {
            const int n = separatorsInLine(text, l.first, l.second, sep);
            if (n > 0)
                ++counts[n];
        }
        int score = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            score = qMax(score, it.value());
        if (score > bestScore) {
            bestScore = score;
            best = sep;
        }
    }
    return best;
}

bool parseCsv(const QByteArray &bytes, const CsvOptions &options, ImportSheet *sheet, QString *error)
{
    // Separators, quotes and line ends are ASCII in both encodings, so the file is split as bytes
    // and only each field is decoded: no copy of the whole file as text.
    QByteArrayView data(bytes);
    // Returns false without touching *sheet when a row is wider than kMaxColumns or more than
    // kMaxRows rows hold text; on success *sheet is replaced.
    const bool utf8 = options.encoding == TextEncoding::Utf8;
    if (utf8 && startsWithUtf8Bom(bytes))
        data = data.sliced(3);
    const auto decode = [utf8](QByteArrayView b) { return utf8 ? QString::fromUtf8(b) : fromAnsi(b); };
    const char sep = options.separator.toLatin1();
    const char *p = data.data();
    const qsizetype n = data.size();

    ImportSheet out;
    out.dates = DateSystem::Excel1900;
    // One row per line break at most: room for all of them at once instead of growing step by step.
    out.rows.reserve(qMin<qsizetype>(std::count(p, p + n, '\n') + 1, kMaxRows + 1));
    // Counts physical lines, including breaks inside quoted fields, so each row's line is where
    // the user finds it in an editor.
    int line = 1;
    ImportRow row;
    row.line = 1;
    bool rowHasText = false;
    QByteArray quoted;
    qsizetype i = 0;
    for (;;) {
        qsizetype k = i;
        // Leading blanks are skipped so that a quote after them still opens a quoted field; a tab
        // is skipped only when it is not the separator.
        while (k < n && (p[k] == ' ' || (p[k] == '\t' && sep != '\t')))
            ++k;
        QString value;
        if (k < n && p[k] == '"') {
            // A quoted field: separators and line breaks inside, a doubled quote for a quote.
            quoted.clear();
            ++k;
            for (;;) {
                // Jumps from quote to quote; an unclosed quote runs to the end of the data, making
                // the rest of the file one field.
                const char *q = static_cast<const char *>(std::memchr(p + k, '"', size_t(n - k)));
                const qsizetype j = q ? q - p : n;
                for (qsizetype c = k; c < j; ++c)
                    line += p[c] == '\n';
                quoted.append(p + k, j - k);
                // A doubled quote is kept as one quote and the field goes on; any other quote
                // closes it. Example: "a""b" yields a"b.
                if (j + 1 < n && p[j + 1] == '"') {
                    quoted.append('"');
                    k = j + 2;
                    continue;
                }
                k = qMin(j + 1, n);
                break;
            }
            value = decode(quoted);
            // Quoted content is not trimmed, so blanks inside the quotes stay, but a field of only
            // blanks does not make the row count as holding text.
            rowHasText = rowHasText || !value.trimmed().isEmpty();
            // Text after the closing quote up to the separator is dropped, as spreadsheets do.
            while (k < n && p[k] != sep && p[k] != '\r' && p[k] != '\n')
                ++k;
        } else {
            qsizetype j = k;
            while (j < n && p[j] != sep && p[j] != '\r' && p[j] != '\n')
                ++j;
            value = decode(QByteArrayView(p + k, j - k)).trimmed();
            rowHasText = rowHasText || !value.isEmpty();
            k = j;
        }
        row.cells.append(ImportCell{std::move(value), ImportCell::Text});
        // A separator means another cell follows, even an empty one after a trailing separator.
        // The width limit is tested before that cell starts, so a row holds at most kMaxColumns
        // cells.
        if (k < n && p[k] == sep) {
            if (row.cells.size() >= kMaxColumns) {
                if (error)
                    *error = QStringLiteral("Eine Zeile der Datei hat mehr als %1 Spalten; die Datei kann so nicht "
                                            "importiert werden.")
                                 .arg(kMaxColumns);
                return false;
            }
            i = k + 1;
            continue;
        }
        // The row ends here.
        if (k < n) {
            // CR LF counts as one break, and so does a lone CR or LF.
            k += (p[k] == '\r' && k + 1 < n && p[k + 1] == '\n') ? 2 : 1;
            ++line;
        }
        // Rows whose every cell is empty or blank are dropped, but their lines were already
        // counted, so later rows keep their file line numbers.
        if (rowHasText) {
            if (out.rows.size() >= kMaxRows) {
                if (error)
                    *error = tooManyRows();
                return false;
            }
            out.columnCount = qMax(out.columnCount, int(row.cells.size()));
            out.rows.append(std::move(row));
        }
        // Data that ends in a line break stops here without adding an empty trailing row.
        if (k >= n)
            break;
        row = ImportRow();
        row.line = line;
        // The widest row so far sizes the next row's cell list.
        row.cells.reserve(out.columnCount);
        rowHasText = false;
        i = k;
    }
    *sheet = std::move(out);
    return true;
}

bool openImportFile(const QString &path, ImportFile *file, QString *error)
{
    // *file is assigned only when every step succeeds. On failure it keeps its earlier content,
    // and *error, if given, holds a German message with the path in native form.
    const QString shown = QDir::toNativeSeparators(path);
    const auto failWith = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QFileInfo info(path);
    if (info.isDir())
        return failWith(QStringLiteral("\"%1\" ist ein Ordner, keine Datei.").arg(shown));
    // The size from the file system is checked first, so a huge file is refused without being
    // read.
    if (info.exists() && info.size() > kMaxFileBytes)
        return failWith(QStringLiteral("Die Datei \"%1\" ist größer als 50 MB und kann nicht importiert werden. "
                                       "Bitte teilen Sie die Datei auf.")
                            .arg(shown));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden:\n%2")
                            .arg(shown, explainFailure(f.errorString())));
    // The size may change between the look and the read: read at most one byte beyond the limit.
    QByteArray bytes = f.read(kMaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return failWith(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden:\n%2")
                            .arg(shown, explainFailure(f.errorString())));
    // Getting more than kMaxFileBytes means the file grew past the limit after the first check.
    if (bytes.size() > kMaxFileBytes)
        return failWith(QStringLiteral("Die Datei \"%1\" ist größer als 50 MB und kann nicht importiert werden. "
                                       "Bitte teilen Sie die Datei auf.")
                            .arg(shown));
    ImportFile out;
    out.path = path;
    if (isZip(bytes)) {
        // A workbook: .ods names its kind in the first part, "mimetype"; everything else is taken as .xlsx.
        out.kind = bytes.contains("application/vnd.oasis.opendocument.spreadsheet") ? FileKind::Ods : FileKind::Xlsx;
    } else {
        // A NUL byte makes the file count as binary rather than text.
        if (bytes.contains('\0'))
            return failWith(QStringLiteral("Die Datei \"%1\" ist keine Textdatei (CSV) und keine Arbeitsmappe "
                                           "(.xlsx, .ods) und kann nicht importiert werden.")
                                .arg(shown));
        out.kind = FileKind::Csv;
        out.csv.encoding = detectEncoding(bytes);
        QString head;
        // Only this head is decoded for the separator guess; detectSeparator reads at most 50
        // lines of it.
        const QByteArray start = bytes.left(256 * 1024);
        if (out.csv.encoding == TextEncoding::Utf8)
            head = QString::fromUtf8(startsWithUtf8Bom(start) ? start.mid(3) : start);
        else
            head = fromAnsi(start);
        out.csv.separator = detectSeparator(head);
    }
    out.bytes = std::move(bytes);
    // Parsing runs on the local copy, so a parse error leaves *file unchanged.
    if (!reloadImportFile(&out, error))
        return false;
    *file = std::move(out);
    return true;
}

bool reloadImportFile(ImportFile *file, QString *error)
{
    // file->sheet is replaced only when parsing succeeds, so after a failed reload the previous
    // sheet stays in place.
    ImportSheet sheet;
    bool ok = false;
    switch (file->kind) {
    case FileKind::Csv:
        ok = parseCsv(file->bytes, file->csv, &sheet, error);
        break;
    case FileKind::Xlsx:
        ok = readXlsx(file->bytes, file->sheetIndex, &file->sheetNames, &sheet, error);
        break;
    case FileKind::Ods:
        ok = readOds(file->bytes, file->sheetIndex, &file->sheetNames, &sheet, error);
        break;
    }
    if (ok)
        file->sheet = std::move(sheet);
    return ok;
}

} // namespace zx::import
