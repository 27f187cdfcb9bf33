/*
 * Loads libxlsxwriter and libzip at run time with dlopen on the first request and fills a table of
 * function pointers for each. Each get builds its table once, in a static initialised by a lambda.
 * OpenedLibrary opens the library and resolves names, and the && chain stops at the first missing
 * function. The table and a failure text are kept as a pair, and outcome turns that pair into
 * either the table or a null result with the reason. A failure is kept for the rest of the run,
 * and later calls return it without trying again.
 */
#include "output/office_libs.h"

#include <dlfcn.h>

#include <utility>

namespace zx::office {

namespace {

// A library opened once for the rest of the run, or the reason why it could not be.
class OpenedLibrary
{
public:
    // RTLD_NOW binds every symbol at open time, so a broken dependency fails here and not at a
    // later call. OpenedLibrary never calls dlclose, so the library stays loaded after the lambda
    // ends and the copied pointers stay valid.
    explicit OpenedLibrary(const char *soname) : m_soname(QString::fromLatin1(soname))
    {
        m_handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            m_error = QString::fromLocal8Bit(::dlerror());
    }

    // Sets `*out` to the function `name`; false, with the reason noted, when it is missing.
    template <typename F> bool resolve(const char *name, F *out)
    {
        // When opening failed, m_error already holds dlerror's reason.
        if (!m_handle)
            return false;
        *out = reinterpret_cast<F>(::dlsym(m_handle, name));
        // Only the first missing name is noted. Because the callers chain with &&, that is also
        // the only one looked up.
        if (!*out && m_error.isEmpty())
            m_error = QStringLiteral("Die Funktion %1 fehlt in %2.").arg(QString::fromLatin1(name), m_soname);
        return *out != nullptr;
    }

    QString failure() const
    {
        return QStringLiteral("Die Bibliothek %1 kann nicht geladen werden: %2").arg(m_soname, m_error);
    }

private:
    QString m_soname;
    void *m_handle = nullptr;
    QString m_error;
};

// The library when it was loaded whole (no reason for a failure), else null and the reason.
template <typename Library> const Library *outcome(const std::pair<Library, QString> &loaded, QString *error)
{
    // An empty reason marks a complete table.
    if (loaded.second.isEmpty())
        return &loaded.first;
    if (error)
        *error = loaded.second;
    return nullptr;
}

} // namespace

const XlsxLibrary *XlsxLibrary::get(QString *error)
{
    // The lambda runs once. Every later call, after success or failure, sees the same pair.
    static const std::pair<XlsxLibrary, QString> loaded = [] {
        OpenedLibrary lib("libxlsxwriter.so.4");
        XlsxLibrary x;
        const bool complete = lib.resolve("workbook_new", &x.workbook_new) &&
                              lib.resolve("workbook_add_worksheet", &x.workbook_add_worksheet) &&
                              lib.resolve("workbook_add_format", &x.workbook_add_format) &&
                              lib.resolve("workbook_close", &x.workbook_close) &&
                              lib.resolve("worksheet_set_column", &x.worksheet_set_column) &&
                              lib.resolve("worksheet_set_landscape", &x.worksheet_set_landscape) &&
                              lib.resolve("worksheet_set_portrait", &x.worksheet_set_portrait) &&
                              lib.resolve("worksheet_write_blank", &x.worksheet_write_blank) &&
                              lib.resolve("worksheet_write_string", &x.worksheet_write_string) &&
                              lib.resolve("format_set_font_name", &x.format_set_font_name) &&
                              lib.resolve("format_set_font_size", &x.format_set_font_size) &&
                              lib.resolve("format_set_bold", &x.format_set_bold) &&
                              lib.resolve("format_set_num_format", &x.format_set_num_format) &&
                              lib.resolve("format_set_align", &x.format_set_align) &&
                              lib.resolve("format_set_pattern", &x.format_set_pattern) &&
                              lib.resolve("format_set_bg_color", &x.format_set_bg_color) &&
                              lib.resolve("format_set_border", &x.format_set_border) &&
                              lib.resolve("lxw_strerror", &x.lxw_strerror);
        return std::make_pair(x, complete ? QString() : lib.failure());
    }();
    return outcome(loaded, error);
}

const ZipLibrary *ZipLibrary::get(QString *error)
{
    // Same pattern as XlsxLibrary::get, for the zip functions.
    static const std::pair<ZipLibrary, QString> loaded = [] {
        OpenedLibrary lib("libzip.so.4");
        ZipLibrary z;
        const bool complete =
            lib.resolve("zip_open", &z.zip_open) && lib.resolve("zip_source_buffer", &z.zip_source_buffer) &&
            lib.resolve("zip_source_free", &z.zip_source_free) && lib.resolve("zip_source_file", &z.zip_source_file) &&
            lib.resolve("zip_file_add", &z.zip_file_add) && lib.resolve("zip_close", &z.zip_close) &&
            lib.resolve("zip_discard", &z.zip_discard) && lib.resolve("zip_strerror", &z.zip_strerror) &&
            lib.resolve("zip_error_init_with_code", &z.zip_error_init_with_code) &&
            lib.resolve("zip_error_strerror", &z.zip_error_strerror) &&
            lib.resolve("zip_error_fini", &z.zip_error_fini);
        return std::make_pair(z, complete ? QString() : lib.failure());
    }();
    return outcome(loaded, error);
}

} // namespace zx::office
