#pragma once

#include <QTranslator>

class QCoreApplication;

// Qt's own texts (context menus of the inputs, the file and folder dialogs, standard buttons)
// in Romanian. Qt's translation catalogue is used when it has Romanian; the texts our windows
// show are otherwise taken from this translator's own table.
class RomanianQtTexts final : public QTranslator
{
    Q_OBJECT
    Q_DISABLE_COPY(RomanianQtTexts)
public:
    explicit RomanianQtTexts(QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

    // Installs Qt's Romanian catalogue when the system has it, then this table behind it.
    static void install(QCoreApplication &application);
};
