// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// The two text forms of a date and the day count, shared by every list, the editor and the calculator.
namespace datas {

// "dd/mm/yyyy": how dates are shown and typed.
QString textoexibicao(const QDate& dia);
// The same text written into the caller's text, so a list can reuse one text for every row.
void escreverexibicao(const QDate& dia, QString& destino);
// The same ten characters in ASCII, for a year of four digits or fewer.
void escreverexibicao(int ano, int mes, int dia, char* destino);
// "yyyy/mm/dd": how dates are stored; its character order is the date order.
QString textoarmazenado(const QDate& dia);

// Reads day/month/year with one- or two-digit day and month and a four-digit year; surrounding spaces are
// allowed. An impossible date (31/02) or any other text gives an invalid QDate.
QDate lerexibicao(const QString& texto);
// Reads exactly "yyyy/mm/dd"; anything else gives an invalid QDate.
QDate lerarmazenado(const QString& texto);
// The same from the text's UTF-8 bytes.
QDate lerarmazenado(const char* texto, qsizetype tamanho);

// Year, month and day of a Julian day, on the same proleptic Gregorian calendar as QDate (no year 0), without
// going through QDate's calendar machinery: lists take it once per row and per report line.
void partes(qint64 diajuliano, int& ano, int& mes, int& dia);

// "-3 Days", "0 Days", "5 Days".
QString contagemdias(qint64 dias);
void escrevercontagem(qint64 dias, QString& destino);
// The same in ASCII, written so that it ends at fim; returns where it starts. It takes at most tamanhocontagem
// bytes.
inline constexpr int tamanhocontagem = 32;
char* escrevercontagem(qint64 dias, char* fim);

} // namespace datas
