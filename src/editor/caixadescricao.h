// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// The multi-line description box. Its text carries line breaks as CR LF, as a reminder's description is
// kept; a text put in and left untouched comes back exactly as it was, whatever line ends it had.
class caixadescricao : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)

public:
    explicit caixadescricao(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& texto);
    // Whether the text differs from the one last put in.
    bool alterado() const;

protected:
    void insertFromMimeData(const QMimeData* fonte) override;

private:
    // Breaks lines anywhere when the text holds a run too long for word wrapping; substitui: the text replaces
    // the box's whole content, so a plain one goes back to word wrapping.
    void ajustarquebra(QStringView texto, bool substitui);
    // What the document holds, one '\n' for each line break.
    QString textoeditor() const;

    QString m_original;
    QString m_originaleditor;
};
