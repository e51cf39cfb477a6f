// The expression functions that look outside the expression: the database user and name, the logged-in
// user, sequence numbers, an SQL text run as it is written, external programs, mail, the beep and a
// field's run-time colour.  They mostly serve the EVAL commands of the entity forms, where only the
// effect counts, and default values (the next number of a sequence).
#include <memory>
#include <string>

#include "modelglobals.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "exprplatform.h"
#include "expression.h"
#include "extcommand.h"
#include "heapstr.h"
#include "mail.h"
#include "parentcounter.h"
#include "seqnum.h"
#include "sqlapi.h"
#include "sqltext.h"

namespace {

const char* TextOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

int TExpression::EffectFunction(TDBRecord* record, TExprNode* node, TExprValue& value) {
    TExprNode* first = node->right.child;
    const int count = node->value.integer;
    switch (node->op) {
    case ExprFnUser:
        value.SetText(TextOrEmpty(DataModel.dbuser));
        return 1;
    case ExprFnDatabase:
        value.SetText(TextOrEmpty(DataModel.database));
        return 1;
    case ExprFnGetLoginId:
        value.SetText(TextOrEmpty(CurrentUser.User_Id));
        return 1;
    case ExprFnGetLoginName:
        value.SetText(TextOrEmpty(CurrentUser.Staff_Name));
        return 1;
    case ExprFnNextSequence: {
        if (count == 0) {
            const char* name = record != nullptr ? record->GetEntityName() : entity_->name;
            value.SetInteger(NextSequenceNumber(name));
            return 1;
        }
        TExprValue args[2];
        if (!EvaluateArguments(record, node, args, 2))
            return 0;
        if (count == 1)
            value.SetInteger(NextSequenceNumber(args[0].AsText()));
        else
            value.SetInteger(record != nullptr ? NextParentCounter(record, args[0].AsText(), args[1].AsText())
                                               : -1);
        return 1;
    }
    case ExprFnDisplayError: {
        TExprValue shown;
        if (!EvaluateNode(record, first, shown))
            return 0;
        value.SetText("");
        return 1;
    }
    case ExprFnMessageBeep: {
        TExprValue type;
        if (!EvaluateNode(record, first, type))
            return 0;
        ExprMessageBeep(type.AsInteger());
        value.SetText("");
        return 1;
    }
    case ExprFnSetBkColour: {
        TExprValue args[2];
        if (!EvaluateArguments(record, node, args, 2))
            return 0;
        TEntity* entity = record != nullptr ? record->GetEntity() : entity_;
        if (TAttribute* attribute = entity != nullptr ? entity->FindAttribute(args[0].AsText()) : nullptr) {
            // The colour belongs to the model's attribute: it holds in every form of the entity.
            AssignString(&attribute->runbkcolour, args[1].AsText());
            ExprBackgroundColourChanged(attribute->runbkcolour);
        }
        value.SetText("");
        return 1;
    }
    case ExprFnSendMail: {
        TExprValue args[3];
        if (!EvaluateArguments(record, node, args, 3))
            return 0;
        std::string attachment;
        OptionalText(record, first->next->next->next, attachment);
        int outcome = SendMail(args[0].AsText(), args[1].AsText(), args[2].AsText(), attachment.c_str());
        value.SetText("");
        if (outcome != MAIL_SENT) {
            // The caller learns that nothing went out: the evaluation fails with the reason.
            std::string detail = std::string("SENDMAIL: ") + MailOutcomeText(outcome);
            SetExpressionError(ERROR_CODE_FROM_DETAIL, detail.c_str());
            return 0;
        }
        return 1;
    }
    case ExprFnExecute: {
        TExprValue program;
        if (!EvaluateNode(record, first, program))
            return 0;
        // The arguments after the program are passed up to the first that is absent or fails.
        std::string texts[EXTERNAL_COMMAND_ARGUMENTS];
        TExprNode* argument = first->next;
        for (int i = 0; i < EXTERNAL_COMMAND_ARGUMENTS && argument != nullptr; ++i, argument = argument->next)
            if (!OptionalText(record, argument, texts[i]))
                break;
        RunExternalCommand(program.AsText(), texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                           texts[3].c_str(), texts[4].c_str());
        value.SetText("");
        return 1;
    }
    case ExprFnQuery:
        return RunQuery(record, node, value);
    default:
        value.Reset();
        SetExpressionError(215, ExprOperatorTable[node->op].name);
        return 0;
    }
}

int TExpression::RunQuery(TDBRecord* record, TExprNode* node, TExprValue& value) {
    value.SetText("");
    TExprValue text;
    if (!EvaluateNode(record, node->right.child, text))
        return 0;
    if (SqlEnvironment == nullptr) {
        SetExpressionError(217, "no database connection");
        return 0;
    }
    auto connection = std::make_unique<TSQLConnection>(SqlEnvironment, 1, DatabaseName);
    auto statement = std::make_unique<TSQLStatement>(connection.get());
    // The text may be built from field values: it runs as one statement or not at all.
    statement->RequireOneStatement();
    // A change that meets no row answers "no data": that is no failure.
    if (statement->ExecDirect(text.AsText()) == 100) {
        statement->CloseCursor();
        return 1;
    }
    if (!statement->Succeeded()) {
        // A failing text is reported with the database's own message, not passed off as an empty answer.
        SetExpressionError(217, statement->GetErrorMessage());
        return 0;
    }
    int rc = statement->Fetch();
    if (rc == 0 || rc == 1) {
        TTempText buffer;
        statement->GetText(0, buffer.Buffer(), TEMP_STRING_SIZE);
        value.SetText(buffer.Buffer());
    }
    statement->CloseCursor();
    return 1;
}
