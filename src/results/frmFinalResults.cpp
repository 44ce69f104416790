// The workspace's "&View  Results" tab is the ResultsTab; these are the
// members through which the workspace shell makes it, loads it and reaches
// its controls by their established names.

#include "workspace/frmFinal.h"

#include "results/ResultsTab.h"

QWidget *frmFinal::makeResultsPage()
{
    resultsTab = new ResultsTab(this);
    tabSSTab2 = resultsTab->tabSSTab2;
    fraResults = resultsTab->fraResults;
    mshResults = resultsTab->mshResults;
    cmdResultX = resultsTab->cmdResultX;
    cmdResultU = resultsTab->cmdResultU;
    cmdCTexit = resultsTab->cmdCTexit;
    cmdPulmo = resultsTab->cmdPulmo;
    imgRequest.insert(resultsTab->imgRequest);
    txtPulmoInterpretation = resultsTab->txtPulmoInterpretation;
    mshflexPulmo = resultsTab->mshflexPulmo;
    return resultsTab;
}

void frmFinal::LoadXrayResults()
{
    resultsTab->LoadXrayResults();
}

void frmFinal::Get_HeartResults()
{
    resultsTab->Get_HeartResults();
}

void frmFinal::Get_PTResults()
{
    resultsTab->Get_PTResults();
}

void frmFinal::Get_NuclearResults()
{
    resultsTab->Get_NuclearResults();
}
