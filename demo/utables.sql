-- The system's own tables: users, rights, the tables rights apply to, user preferences, sequence
-- numbers, error messages, the reporting company and the report options.  Run after korvel.sql.
CREATE TABLE UserIds (
    User_Id       varchar(30) NOT NULL,
    NPassword     varchar(30) NULL,
    Staff_Name    varchar(60) NULL,
    Start_up_File varchar(255) NULL,
    User_Status   varchar(60) NULL,
    INI_File      varchar(255) NULL,
    on_exit_run   varchar(255) NULL,
    CONSTRAINT PK_UserIds PRIMARY KEY (User_Id)
);
CREATE TABLE URIGHTS (
    USER_ID    varchar(30) NOT NULL,
    TABLE_NAME varchar(60) NOT NULL,
    USTORE     varchar(3) NULL,
    UDELETE    varchar(3) NULL,
    CONSTRAINT PK_URIGHTS PRIMARY KEY (USER_ID, TABLE_NAME)
);
CREATE TABLE UTABLES (
    Table_Name varchar(60) NOT NULL,
    CONSTRAINT PK_UTABLES PRIMARY KEY (Table_Name)
);
CREATE TABLE User_Preferences (
    USER_ID      varchar(60) NOT NULL,
    Pref_Name    varchar(60) NOT NULL,
    Pref_Setting varchar(8000) NULL,
    CONSTRAINT PK_User_Preferences PRIMARY KEY (USER_ID, Pref_Name)
);
CREATE TABLE SEQNUM (
    TABLENAME varchar(60) NOT NULL,
    NEXTID    int NULL,
    CONSTRAINT UQ_SEQNUM_TABLENAME UNIQUE (TABLENAME)
);
CREATE TABLE ErrorMessage (
    emRef  int NOT NULL,
    emText varchar(255) NULL,
    CONSTRAINT PK_ErrorMessage PRIMARY KEY (emRef)
);
CREATE TABLE Company (
    REPORT_BY varchar(3) NULL,
    NAME      varchar(60) NOT NULL,
    CONTACT   varchar(60) NULL,
    ADDRESS   varchar(255) NULL,
    SUBURB    varchar(60) NULL,
    STATE     varchar(60) NULL,
    POSTCODE  varchar(60) NULL,
    PHONE     varchar(60) NULL,
    FAX       varchar(60) NULL,
    EMAIL     varchar(60) NULL,
    SALES_TAX varchar(60) NULL,
    ABN       varchar(60) NULL,
    ACN       varchar(60) NULL,
    WEB_SITE  varchar(60) NULL,
    CONSTRAINT PK_Company PRIMARY KEY (NAME)
);
CREATE TABLE report_options (
    add_title       varchar(3) NOT NULL,
    Company_Details varchar(3) NULL,
    Zeros           varchar(3) NULL,
    CONSTRAINT PK_report_options PRIMARY KEY (add_title)
);

-- Every table of the data model can carry rights.
INSERT INTO UTABLES (Table_Name) VALUES ('UserIds');
INSERT INTO UTABLES (Table_Name) VALUES ('URIGHTS');
INSERT INTO UTABLES (Table_Name) VALUES ('UTABLES');
INSERT INTO UTABLES (Table_Name) VALUES ('User_Preferences');
INSERT INTO UTABLES (Table_Name) VALUES ('SEQNUM');
INSERT INTO UTABLES (Table_Name) VALUES ('ErrorMessage');
INSERT INTO UTABLES (Table_Name) VALUES ('Company');
INSERT INTO UTABLES (Table_Name) VALUES ('report_options');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Material_Location');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Material_Received');
INSERT INTO UTABLES (Table_Name) VALUES ('Location');
INSERT INTO UTABLES (Table_Name) VALUES ('Units');
INSERT INTO UTABLES (Table_Name) VALUES ('Ingredient_Category');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Material_Return');
INSERT INTO UTABLES (Table_Name) VALUES ('MP_Raw_Material_History');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Material_Order');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Mat_In_Transit');
INSERT INTO UTABLES (Table_Name) VALUES ('Supplier');
INSERT INTO UTABLES (Table_Name) VALUES ('Supplier_Raw_Material');
INSERT INTO UTABLES (Table_Name) VALUES ('Carrier');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product_Control');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product_Ingredient');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product_Spec');
INSERT INTO UTABLES (Table_Name) VALUES ('Product_QC_Spec');
INSERT INTO UTABLES (Table_Name) VALUES ('Family_Name');
INSERT INTO UTABLES (Table_Name) VALUES ('Family_Type');
INSERT INTO UTABLES (Table_Name) VALUES ('Product_Size');
INSERT INTO UTABLES (Table_Name) VALUES ('Package_Size');
INSERT INTO UTABLES (Table_Name) VALUES ('Recipe_No');
INSERT INTO UTABLES (Table_Name) VALUES ('Expense_List');
INSERT INTO UTABLES (Table_Name) VALUES ('Expense_Item');
INSERT INTO UTABLES (Table_Name) VALUES ('System_Options');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product_Production');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product_Programme');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Material_Expenses');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Material_Batch');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Mat_Prod_Estimate');
INSERT INTO UTABLES (Table_Name) VALUES ('Production_Expenses');
INSERT INTO UTABLES (Table_Name) VALUES ('Prod_Est_Expense');
INSERT INTO UTABLES (Table_Name) VALUES ('Reuse_Production_Run');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product_Packing');
INSERT INTO UTABLES (Table_Name) VALUES ('Person');
INSERT INTO UTABLES (Table_Name) VALUES ('Staff');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product_Runs');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product_Transfer');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Product_Return');
INSERT INTO UTABLES (Table_Name) VALUES ('Finished_Product_Run_Adjust');
INSERT INTO UTABLES (Table_Name) VALUES ('Fin_Prod_Trans_Pallets');
INSERT INTO UTABLES (Table_Name) VALUES ('Warehouse');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Order_Qty_Allocated');
INSERT INTO UTABLES (Table_Name) VALUES ('Customer');
INSERT INTO UTABLES (Table_Name) VALUES ('Cust_Category');
INSERT INTO UTABLES (Table_Name) VALUES ('cust_location');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Orders');
INSERT INTO UTABLES (Table_Name) VALUES ('Master_Order_Items');
INSERT INTO UTABLES (Table_Name) VALUES ('Delivery_Docket');
INSERT INTO UTABLES (Table_Name) VALUES ('Docket_No');
INSERT INTO UTABLES (Table_Name) VALUES ('Pallets_Adjustment');
INSERT INTO UTABLES (Table_Name) VALUES ('orders');
INSERT INTO UTABLES (Table_Name) VALUES ('Order_Item');
INSERT INTO UTABLES (Table_Name) VALUES ('Invoice');
INSERT INTO UTABLES (Table_Name) VALUES ('His_Invoice');
INSERT INTO UTABLES (Table_Name) VALUES ('stock_item');
INSERT INTO UTABLES (Table_Name) VALUES ('Product_Control');
INSERT INTO UTABLES (Table_Name) VALUES ('Cust_Raw_Order');
INSERT INTO UTABLES (Table_Name) VALUES ('Cust_Raw_Order_Item');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Material_Invoice');
INSERT INTO UTABLES (Table_Name) VALUES ('Customer_Complaint');
INSERT INTO UTABLES (Table_Name) VALUES ('Customer_Correspondence');
INSERT INTO UTABLES (Table_Name) VALUES ('NIR_Result');
INSERT INTO UTABLES (Table_Name) VALUES ('QC_Results');
INSERT INTO UTABLES (Table_Name) VALUES ('Lab_Result');
INSERT INTO UTABLES (Table_Name) VALUES ('Quality_Control_Item');
INSERT INTO UTABLES (Table_Name) VALUES ('Constituent');
INSERT INTO UTABLES (Table_Name) VALUES ('Production_QC');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Material_Spec');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Mat_Spec_Item');
INSERT INTO UTABLES (Table_Name) VALUES ('Raw_Mat_QC_Spec');
INSERT INTO UTABLES (Table_Name) VALUES ('Report_Temp');
INSERT INTO UTABLES (Table_Name) VALUES ('Test_Schedule_Product');
INSERT INTO UTABLES (Table_Name) VALUES ('Test_Schedule_Raw');
INSERT INTO UTABLES (Table_Name) VALUES ('Environment_Parameter');
INSERT INTO UTABLES (Table_Name) VALUES ('Maint_Schedule');
INSERT INTO UTABLES (Table_Name) VALUES ('check_list');
INSERT INTO UTABLES (Table_Name) VALUES ('Schedule');
INSERT INTO UTABLES (Table_Name) VALUES ('Maint_Request');
INSERT INTO UTABLES (Table_Name) VALUES ('Parts_Orders');
INSERT INTO UTABLES (Table_Name) VALUES ('Parts_Order_Items');
INSERT INTO UTABLES (Table_Name) VALUES ('part');
INSERT INTO UTABLES (Table_Name) VALUES ('Extruder_Performance');
INSERT INTO UTABLES (Table_Name) VALUES ('runtablelatest');
INSERT INTO UTABLES (Table_Name) VALUES ('runtable');

-- The report options: one row.
INSERT INTO report_options (add_title, Company_Details, Zeros) VALUES ('Yes', 'Yes', 'No');
