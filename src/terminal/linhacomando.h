// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What one command takes, written once: its arguments, its options and what it does. The usage line, the
// command's own help, its line in the general help and the reading of its arguments all come from it, so they
// cannot disagree.
namespace linhacomando {

struct opcao {
    QString nome;  // long name, given as --nome
    QString valor; // the value's name in the help; empty for an option that takes none
    QString ajuda;
};

struct posicional {
    QString nome; // as the usage line shows it: DATE, FILE|-
    bool opcional = false;
};

struct comando {
    QString nome;
    QList<posicional> posicionais;
    QList<opcao> opcoes;
    QString resumo;   // one sentence, for the general help
    QString detalhes; // paragraphs of the command's own help, separated by blank lines

    // "quopla add DATE HEADING [DESCRIPTION|-]", and the options after it.
    QString uso() const;
    QString ajuda() const;
};

// Paragraphs broken into lines of at most `largura` columns, each indented by `recuo` spaces.
QString quebrar(const QString& texto, int recuo, int largura = 79);

// A command line read against a command's description. Options may come before, between or after the
// positional arguments, as --nome VALUE or --nome=VALUE; after "--" everything is positional, and a lone "-"
// (standard input or output) always is.
class leitura {
public:
    // Reads argumentos: the program, the command's name, then its own arguments. Returns -1 to go on; otherwise
    // the exit status to end with, after printing the command's help (-h, --help) or reporting a usage error.
    int ler(const comando& c, const QStringList& argumentos);

    bool tem(const QString& opcao) const { return m_opcoes.contains(opcao); }
    QString valor(const QString& opcao) const { return m_valores.value(m_opcoes.indexOf(opcao)); }
    // The positional arguments, without the command's name.
    const QStringList& posicionais() const { return m_posicionais; }

private:
    QStringList m_opcoes;
    QStringList m_valores;
    QStringList m_posicionais;
};

} // namespace linhacomando
