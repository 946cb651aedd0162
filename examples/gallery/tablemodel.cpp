/*
 * Keeps the numbers as a list of rows that are each m_columns wide and reports edits through the
 * model's begin/end calls or dataChanged. Insertion pads or cuts a row to that width, and a new
 * column count clears the table. This lets contains() test a column against m_columns alone before
 * a cell is read.
 */
#include "tablemodel.h"

#include <algorithm>

TableModel::TableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !contains(index.row(), index.column()))
        return {};
    return m_rows.at(index.row()).at(index.column());
}

void TableModel::setColumns(int columns)
{
    columns = std::max(columns, 0);
    if (columns == m_columns)
        return;
    beginResetModel();
    m_columns = columns;
    // Rows of the old width would break the rule that contains() relies on, so they go within the
    // same reset.
    m_rows.clear();
    endResetModel();
    Q_EMIT columnsChanged();
}

void TableModel::setMinimum(const QVariant &minimum)
{
    if (minimum == m_minimum)
        return;
    m_minimum = minimum;
    Q_EMIT minimumChanged();
}

void TableModel::setMaximum(const QVariant &maximum)
{
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    Q_EMIT maximumChanged();
}

void TableModel::insertValues(int row, const QVariantList &values)
{
    // A row outside the table moves to the nearest end: with 3 rows, -1 inserts at 0 and 9
    // appends.
    row = std::clamp(row, 0, int(m_rows.size()));
    QList<double> cells(m_columns, 0.0);
    for (int column = 0; column < m_columns && column < values.size(); ++column)
        cells[column] = values.at(column).toDouble();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, cells);
    endInsertRows();
}

void TableModel::appendValues(const QVariantList &values)
{
    insertValues(int(m_rows.size()), values);
}

void TableModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void TableModel::setValue(int row, int column, double value)
{
    if (!contains(row, column) || m_rows.at(row).at(column) == value)
        return;
    m_rows[row][column] = value;
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

double TableModel::value(int row, int column) const
{
    return contains(row, column) ? m_rows.at(row).at(column) : 0.0;
}

bool TableModel::contains(int row, int column) const
{
    return row >= 0 && row < m_rows.size() && column >= 0 && column < m_columns;
}
