// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QIODevice;
class fontelista;

// Writes the rows of a list as a table into a report its caller has already opened: a fixed-width text table
// or an HTML table, both UTF-8 with CR LF line ends. While it writes the rows it can report its progress.
class c_relatorios {
public:
    // Told the percent of the rows written, 0 to 100, each time it changes: every rising value once, and only
    // once those rows are out. The caller decides what shows it (the save commands drive the main window's bar).
    using acompanhamento = std::function<void(int percentual)>;

    explicit c_relatorios(QIODevice* saida = nullptr);

    // The open report the tables go into; the exporter never opens, names or closes it.
    void definirsaida(QIODevice* saida);

    // The header row and its rule row are written only when Encabezado is true. False, with nothing written,
    // when the list has no rows.
    bool Exportar_listaparaTXT(const fontelista& ListView, bool Encabezado);
    // Header and cell texts are HTML-escaped, so they show as typed.
    bool Exportar_listaparaHTML(const fontelista& ListView);

    // Cap on the width of every column but the first, and the length at which their cells are cut.
    void Max_LetraForFields(qint16 vnewval);
    // The letter of the rule row under the text header: the first character, or a space for an empty text.
    void mLetraTXT(const QString& vnewval);
    // Attaches what is told the progress; an empty one detaches the one held.
    void Progresbar(acompanhamento ProgressBar);

    bool TemBarraProgresso() const { return m_tembarra; }
    // False when the output refused part of the last export's table.
    bool escritacompleta() const { return m_escritacompleta; }

private:
    int AjustarLargura(const QString& texto, int coluna, int limite);
    int ajustarcomprimento(qsizetype comprimento, int coluna, int limite);
    static QString RepetirTexto(const QString& texto, int n);
    static bool EhBarraProgresso(const acompanhamento& a);

    struct bloco;
    char* reservar(bloco& b, qsizetype n);
    void escrever(bloco& b);
    void progresso(bloco& b, int linha, int total, int& ultimo);

    QIODevice* m_saida = nullptr;
    QList<qint16> m_larguras; // index 1..C; entry 0 unused
    acompanhamento m_barra;
    bool m_tembarra = false;
    bool m_escritacompleta = true;
    QString m_letra = QStringLiteral("*");
    qint16 m_maxletra = 200;
};

// Writes every byte, offering the rest again after a partial write, so that a full disk shows as an error with
// the system's reason instead of a shorter file. False when the device takes nothing more.
bool escrevertudo(QIODevice& saida, const char* dados, qsizetype tamanho);
bool escrevertudo(QIODevice& saida, const QByteArray& bytes);
