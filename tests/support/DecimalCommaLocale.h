#pragma once

// A C++ global locale with a decimal comma, as a host (or another plug-in in its process) may set one: made
// from a facet of our own, so that no system locale needs to be installed. Plain C++, shared by the
// processor's tests and the host tests (Linux and Windows).

#include <locale>
#include <string>

namespace lumetra::test
{

/** Numbers as German writes them: a decimal comma, and a point between groups of three digits. */
struct DecimalCommaPunctuation : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

/** Makes the decimal-comma locale the C++ global locale for as long as it lives, and then puts back the
    one before, also when the test that made it fails. */
class ScopedDecimalCommaLocale
{
public:
    ScopedDecimalCommaLocale()
        : previous (std::locale::global (std::locale (std::locale::classic(), new DecimalCommaPunctuation)))
    {
    }

    ~ScopedDecimalCommaLocale() { std::locale::global (previous); }

    ScopedDecimalCommaLocale (const ScopedDecimalCommaLocale&) = delete;
    ScopedDecimalCommaLocale& operator= (const ScopedDecimalCommaLocale&) = delete;

private:
    std::locale previous;
};

} // namespace lumetra::test
