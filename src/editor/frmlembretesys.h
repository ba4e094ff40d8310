// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/lembretes.h"
#include "store/repeticao.h"

#include <QWidget>

class QCalendarWidget;
class QComboBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class caixadata;
class caixadescricao;

// The reminder editor. One window adds and edits; its caption alone tells which ("Add reminder" adds).
class frmlembretesys : public QWidget {
    Q_OBJECT

public:
    explicit frmlembretesys(QWidget* parent = nullptr);

    // The caption that means add mode.
    static QString legendaadicionar();
    static QString legendaeditar();

    QCalendarWidget* calendario() const { return m_calendario; }
    caixadata* txtdata() const { return m_txtdata; }
    QLineEdit* txttitulo() const { return m_txttitulo; }
    caixadescricao* txtdesc() const { return m_txtdesc; }
    QPushButton* cmdacao() const { return m_cmdacao; }
    QPushButton* cmdcancelar() const { return m_cmdcancelar; }
    QComboBox* cborepeticao() const { return m_cborepeticao; }
    QSpinBox* spnintervalo() const { return m_spnintervalo; }

    // Fills the boxes with a stored reminder for editing (its date in stored form). A save then writes only the
    // fields the user changed, and only over the reminder as gravado found it.
    // regra is the reminder's rule as read with it; the save keeps it unless the user picks another choice, and
    // refuses to write over it if it changed meanwhile.
    void preencher(const lembrete& textos, const lembretegravado& gravado,
                   const std::optional<repeticao::repeticaogravada>& regra = std::nullopt);

private:
    void montarcontroles();
    void Form_Load();
    void calendario_DateClick();
    void cmdacao_Click();
    void adicionar();
    void editar();
    // The row the boxes describe, its date already in stored form.
    lembrete dadosdigitados() const;
    void falha(const QString& titulo, const QString& descricao);
    // Shows a rule (or none) in the repeat row.
    void mostrarregra(const std::optional<repeticao::repeticaogravada>& regra);
    void ajustarintervalo();
    // The rule the row describes for a reminder on dia, given what it showed when filled.
    std::optional<repeticao::repeticaogravada> regraescolhida(const QDate& dia) const;

    QCalendarWidget* m_calendario = nullptr;
    caixadata* m_txtdata = nullptr;
    QLineEdit* m_txttitulo = nullptr;
    caixadescricao* m_txtdesc = nullptr;
    QPushButton* m_cmdacao = nullptr;
    QPushButton* m_cmdcancelar = nullptr;
    QComboBox* m_cborepeticao = nullptr;
    QSpinBox* m_spnintervalo = nullptr;

    // The reminder under edit as the boxes received it.
    lembretegravado m_gravado;
    QString m_datamostrada;
    QString m_titulomostrado;
    std::optional<repeticao::repeticaogravada> m_regralida;
    int m_escolhamostrada = 0;
    int m_intervalomostrado = 1;
};
