#pragma once

// Shared by the month calendar and its accessibility interface (tavo_month_calendar_accessible.cpp).

// Child indices of the calendar's accessible interface; the days follow from ChildFirstDay on.
enum ChildIndex { ChildCaption, ChildBack, ChildForward, ChildTodayLink, ChildFirstDay };

// Registers the interface that exposes the painted parts; once per program.
void installMonthCalendarAccessibility();
