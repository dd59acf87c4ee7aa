#include "rules/SearchForm.h"

#include "engine/dbf/Cp1250.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace people {
namespace {

// A noncharacter: the form of no character of the code page.
constexpr char16_t kNoForm = 0xFFFF;

// The search form of each character of the code page whose form is one character, as it is
// for all of them; the form of a text of them is their forms in a row, for none of them
// combines with its neighbour on decomposing.
class CodePageForms
{
public:
    CodePageForms()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const QString character = cp1250::decode(QByteArray(1, char(byte)));
            const QString form = UnicodeSearchForm(character);
            const char16_t one = form.size() == 1 ? form.front().unicode() : kNoForm;
            const char16_t c = character.front().unicode();
            if (c < m_ascii.size())
                m_ascii[c] = one;
            else
                m_high.emplace_back(c, one);
        }
        std::sort(m_high.begin(), m_high.end());
    }

    char16_t ofCharacter(char16_t c) const
    {
        if (c < m_ascii.size())
            return m_ascii[c];
        const auto it = std::lower_bound(m_high.begin(), m_high.end(), std::pair(c, char16_t(0)));
        return it != m_high.end() && it->first == c ? it->second : kNoForm;
    }

private:
    std::array<char16_t, 128> m_ascii;                 // the code page's first half
    std::vector<std::pair<char16_t, char16_t>> m_high; // by character
};

const CodePageForms &codePageForms()
{
    static const CodePageForms forms;
    return forms;
}

} // namespace

QString SearchForm(const QString &text)
{
    QString out(text.size(), Qt::Uninitialized);
    if (CodePageSearchForm(text, reinterpret_cast<char16_t *>(out.data())))
        return out;
    return UnicodeSearchForm(text);
}

bool CodePageSearchForm(QStringView text, char16_t *out)
{
    const CodePageForms &forms = codePageForms();
    for (const QChar c : text) {
        const char16_t form = forms.ofCharacter(c.unicode());
        if (form == kNoForm)
            return false;
        *out++ = form;
    }
    return true;
}

QString UnicodeSearchForm(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain.toCaseFolded();
}

} // namespace people
