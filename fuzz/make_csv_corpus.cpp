// Writes CSV files of the quirks spreadsheets and web forms produce into a
// folder, as seeds for the CSV import fuzzer: quotes, CRLF, byte-order marks,
// semicolons and tabs, Windows-1252, UTF-8 and UTF-16, empty rows, rows near
// and past the most fields a row may have, the lists' limits and the export's form.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Appends piece one copy at a time; a count of zero or less gives an empty string.
std::string repeated(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// UTF-16 LE with its byte-order mark, from ASCII text.
std::string utf16le(const std::string &ascii)
{
    std::string out = "\xFF\xFE";
    // Each character becomes two bytes, the low one first and a zero after it: 'N' turns into 4E
    // 00. This holds for ASCII alone, since each byte of a multi-byte character would become a
    // unit of its own.
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Sixty data rows under one header all ask for table 7, and the running number keeps the names
// distinct.
std::string manyAtOneTable()
{
    std::string out = "Name,Table\n";
    for (int i = 0; i < 60; ++i)
        out += "Guest Number " + std::to_string(i) + ",7\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // A hex escape takes in every hex digit after it, so the character following one must not be
    // 0-9 or a-f, or the literal has to be split there. The field counts include the leading cell:
    // "Name" and 999 times ",x" make 1000 fields, 1000 times make 1001.
    const std::vector<std::pair<const char *, std::string>> seeds = {
        {"bom_crlf.csv", "\xEF\xBB\xBFName,Meal,Table,List\r\nAnn Lee,Fish,3,Guest\r\nBo Wu,Beef,,Reserve\r\n"
                         "Fish,,,Meal\r\n"},
        {"semicolon_cp1252.csv", "Vorname;Nachname;Men\xFC\nZo\xEB;Adams;Cr\xE8me br\xFBl\xE9\xE9\n"
                                 "J\xF6rg;M\xFCller;Fisch\n"},
        {"quotes.csv", "Name,Meal,Notes\n\"Smith, Mary-Ann\",\"Fish\",\"says \"\"hi\"\"\"\n"
                       "\"O'Brien\",Beef,\"two\nlines\"\n\"\",\"\",\"\"\n"},
        {"empty_rows.csv", "\n\r\nName,Meal\n\n  ,  \n,,\nAnn Lee,Fish\n\n\n"},
        {"first_last.csv", "First Name,Last Name,Meal,Table\nMary,Smith,Fish,1\nBo,Wu,,99\n,Lee,Veal,0\n"},
        {"last_first_tab.csv", "Last name\tFirst name\tTable\nSmith\tMary\t12\nWu\tBo\t100\nLee\tAnn\tabc\n"},
        {"utf16le.csv", utf16le("Name,Meal\r\nAnn Lee,Fish\r\n")},
        {"utf8_letters.csv", "Name,Meal\nZo\xC3\xAB Ad\xC3\xA1ms,Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9\xC3\xA9\n"
                             "\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99,Fish\n\xF0\x9F\x98\x80 Smile,Fish\n"},
        {"lists.csv", "Name,List\nAnn Lee,G\nBo Wu,r\nFish,Meal\nCy Cox,Other\nAnn Lee,Reserve\nann lee,Guest\n"},
        {"names.csv", "Name,Meal,Table\nAl,Fish,1\n" + repeated("x", 31) + ",Fish,1\nZed 2nd,,50\n*Star*,,\n"},
        {"exported.csv", "\xEF\xBB\xBF\"Name\",\"Meal\",\"Table\",\"List\"\r\n\"Ann Lee\",\"'=1+1\",\"3\",\"Guest\"\r\n"
                         "\"Bo Wu\",\"\",\"\",\"Reserve\"\r\n\"Veal\",\"\",\"\",\"Meal\"\r\n"},
        {"broken_quote.csv", "Name,Meal\nAnn \"A\" Lee,Fish\n\"Bo Wu,Beef\n"},
        {"ragged.csv", "Name,Meal,Table\nAnn Lee,Fish\nBo Wu,Beef,2,extra\n"},
        {"fields_1000.csv", "Name" + repeated(",x", 999) + "\nAnn Lee" + repeated(",", 999) + "\n"},
        {"fields_1001.csv", "Name" + repeated(",x", 1000) + "\n"},
        {"one_table.csv", manyAtOneTable()},
        {"meals.csv", "Name,Meal\n" +
                          [] {
                              // Called on the spot, this gives twelve guests, each with a
                              // different meal, Meal 0 to Meal 11.
                              std::string rows;
                              for (int i = 0; i < 12; ++i)
                                  rows += "Guest " + std::to_string(i) + ",Meal " + std::to_string(i) + "\n";
                              return rows;
                          }()},
    };
    for (const auto &[name, bytes] : seeds) {
        // Binary mode keeps the line ends and the UTF-16 bytes as written above. The folder must
        // exist already, as opening a stream does not create it; a file of the same name is
        // overwritten.
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out << bytes;
        // Flushing here brings out a failed open or write while it can still be reported; the
        // destructor would drop the error. Files written before the failure stay.
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", name);
            return 1;
        }
    }
    return 0;
}
