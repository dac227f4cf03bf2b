#include "app/main_form.h"
#include "chart/result_charts.h"
#include <QMainWindow>
