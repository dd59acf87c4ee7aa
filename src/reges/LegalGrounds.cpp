#include "reges/LegalGrounds.h"

#include "reges/SchemaCheck.h"

#include <QRegularExpression>

namespace reges {

namespace {

struct Reference
{
    QString article;
    QString paragraph; // alineat
    QString letter;    // litera, with a following digit kept ("c1")
};

// "Art55LitB", "Art56Alin1LitA", "Art52Alin1LiteraC1", "Art65Alin1", "Art54", "L448Art39Alin4".
Reference parseGround(const QString &ground)
{
    static const QRegularExpression form(
        QStringLiteral("^Art(\\d+)(?:Alin(\\d+))?(?:Lit(?:era)?([A-Z]\\d?))?$"));
    const QRegularExpressionMatch m = form.match(ground);
    if (!m.hasMatch())
        return {};
    return {m.captured(1), m.captured(2), m.captured(3).toLower()};
}

Reference parseTyped(const QString &typed)
{
    const QString text = typed.toLower();
    static const QRegularExpression article(QStringLiteral("(?:^|art\\.?\\s*|\\s)(\\d+)"));
    static const QRegularExpression paragraph(
        QStringLiteral("alin(?:iatul|eatul)?\\.?\\s*\\(?(\\d+)"));
    static const QRegularExpression letter(QStringLiteral("lit(?:era)?\\.?\\s*([a-z]\\d?)"));
    const QRegularExpressionMatch a = article.match(text);
    const QRegularExpressionMatch p = paragraph.match(text);
    const QRegularExpressionMatch l = letter.match(text);
    return {a.hasMatch() ? a.captured(1) : QString(), p.hasMatch() ? p.captured(1) : QString(),
            l.hasMatch() ? l.captured(1) : QString()};
}

} // namespace

const QStringList &terminationGrounds()
{
    static const QStringList grounds = schemaEnumeration(QStringLiteral("TemeiIncetare"));
    return grounds;
}

const QStringList &suspensionGrounds()
{
    static const QStringList grounds = schemaEnumeration(QStringLiteral("TemeiSuspendare"));
    return grounds;
}

QString proposeGround(const QStringList &grounds, const QString &typed)
{
    const Reference wanted = parseTyped(typed);
    if (wanted.article.isEmpty())
        return {};
    QString found;
    for (const QString &ground : grounds) {
        const Reference g = parseGround(ground);
        // What the clerk left out (a paragraph, a letter) may be anything; what she typed must
        // agree.
        if (g.article != wanted.article ||
            (!wanted.paragraph.isEmpty() && g.paragraph != wanted.paragraph) ||
            g.letter != wanted.letter)
            continue;
        if (!found.isEmpty())
            return {};
        found = ground;
    }
    return found;
}

} // namespace reges
