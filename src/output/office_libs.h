#pragma once

#include <QString>

#include <xlsxwriter.h>
#include <zip.h>

// The libraries behind the office files, opened on the first export instead of at every start of
// the program: loading them, with the crypto library both pull in, is a noticeable part of the
// start-up. Each member has the name and type of the library function it stands for.
namespace zx::office {

struct XlsxLibrary
{
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_set_landscape) worksheet_set_landscape = nullptr;
    decltype(&::worksheet_set_portrait) worksheet_set_portrait = nullptr;
    decltype(&::worksheet_write_blank) worksheet_write_blank = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::format_set_font_name) format_set_font_name = nullptr;
    decltype(&::format_set_font_size) format_set_font_size = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::format_set_pattern) format_set_pattern = nullptr;
    decltype(&::format_set_bg_color) format_set_bg_color = nullptr;
    decltype(&::format_set_border) format_set_border = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;

    // The library with every function, opened once; null with the reason in `error` when the
    // library or one of its functions is missing.
    static const XlsxLibrary *get(QString *error);
};

struct ZipLibrary
{
    decltype(&::zip_open) zip_open = nullptr;
    decltype(&::zip_source_buffer) zip_source_buffer = nullptr;
    decltype(&::zip_source_free) zip_source_free = nullptr;
    decltype(&::zip_source_file) zip_source_file = nullptr;
    decltype(&::zip_file_add) zip_file_add = nullptr;
    decltype(&::zip_close) zip_close = nullptr;
    decltype(&::zip_discard) zip_discard = nullptr;
    decltype(&::zip_strerror) zip_strerror = nullptr;
    decltype(&::zip_error_init_with_code) zip_error_init_with_code = nullptr;
    decltype(&::zip_error_strerror) zip_error_strerror = nullptr;
    decltype(&::zip_error_fini) zip_error_fini = nullptr;

    // As XlsxLibrary::get.
    static const ZipLibrary *get(QString *error);
};

} // namespace zx::office
