-- The feed plant's business tables, as the plant's administrator keeps them for SQL Server.  The
-- program runs this script when it creates the database; on SQLite and PostgreSQL the SQL layer's
-- dialect maps its types.  Column types, and the columns kept as text, are explained in README.md.
-- No foreign keys: the purge and rename wizards change related tables one at a time, in any order.
-- Every column that is not part of a key may be NULL.
-- Raw materials
CREATE TABLE Raw (
    Raw_Material_No   int NULL,
    Raw_Material_Name varchar(60) NOT NULL,
    Category_Name     varchar(60) NULL,
    Units             varchar(60) NULL,
    No_Stock_Control  varchar(3) NULL,
    Total_Qty         decimal(14,2) NULL,
    Reorder_Level     decimal(14,2) NULL,
    Use_Pigment       varchar(3) NULL,
    Certified         varchar(3) NULL,
    Archive           varchar(3) NULL,
    CONSTRAINT PK_Raw PRIMARY KEY (Raw_Material_Name)
);
CREATE TABLE Raw_Material_Location (
    Raw_Material_Name varchar(60) NOT NULL,
    Location_Name     varchar(60) NOT NULL,
    Qty_On_Hand       decimal(14,2) NULL,
    Stock_Take        decimal(14,2) NULL,
    Last_Stock_Take   decimal(14,2) NULL,
    Units             varchar(60) NULL,
    Archive           varchar(3) NULL,
    CONSTRAINT PK_Raw_Material_Location PRIMARY KEY (Raw_Material_Name, Location_Name)
);
-- The stock ledger is found by material, location, date and time, but its writers (production's draws
-- at the time of the run, stock takes, imports) put rows in as they come: the key is not a constraint,
-- so a second movement in the same second is never refused.
CREATE TABLE Raw_Material_Received (
    Raw_Material_Name       varchar(60) NOT NULL,
    Location_Name           varchar(60) NOT NULL,
    Received_Date           date NOT NULL,
    Received_Time           varchar(30) NOT NULL,
    Qty_Received            decimal(14,2) NULL,
    Cost_Received           decimal(14,2) NULL,
    Receive_Number          varchar(60) NULL,
    Reference_Number        varchar(60) NULL,
    Supplier                varchar(60) NULL,
    Archive                 varchar(3) NULL,
    Internal_Batch_Code     varchar(60) NULL,
    Container_No            varchar(60) NULL,
    Supplier_Batch_Code     varchar(60) NULL,
    Carrier_Name            varchar(60) NULL,
    Received_By             varchar(60) NULL,
    Comment                 varchar(255) NULL,
    Package_Condition       varchar(60) NULL,
    Order_Date              date NULL,
    Order_Raw_Material_Name varchar(60) NULL,
    Supplier_Invoice_No     varchar(60) NULL,
    File_Location           varchar(255) NULL
);
CREATE TABLE Location (
    Name       varchar(60) NOT NULL,
    Is_Default varchar(3) NULL,
    Archive    varchar(3) NULL,
    loc_no     varchar(60) NULL,
    CONSTRAINT PK_Location PRIMARY KEY (Name)
);
CREATE TABLE Units (
    Units varchar(60) NOT NULL,
    CONSTRAINT PK_Units PRIMARY KEY (Units)
);
CREATE TABLE Ingredient_Category (
    Category_Name varchar(60) NOT NULL,
    Display_Order int NULL,
    CONSTRAINT PK_Ingredient_Category PRIMARY KEY (Category_Name)
);
CREATE TABLE Raw_Material_Return (
    Raw_Material_Name varchar(60) NOT NULL,
    CONSTRAINT PK_Raw_Material_Return PRIMARY KEY (Raw_Material_Name)
);
CREATE TABLE MP_Raw_Material_History (
    Product_Size      varchar(6) NOT NULL,
    Raw_Material_Name varchar(60) NOT NULL,
    CONSTRAINT PK_MP_Raw_Material_History PRIMARY KEY (Product_Size, Raw_Material_Name)
);

-- Purchasing
CREATE TABLE Raw_Material_Order (
    Order_No            varchar(60) NOT NULL,
    Order_Date          date NULL,
    On_BackOrder_Date   date NULL,
    Expected_Date       date NULL,
    Raw_Material_Name   varchar(60) NOT NULL,
    Supplier_Name       varchar(60) NULL,
    Price_Date          date NULL,
    Purchase_Size       decimal(14,2) NULL,
    Price_Supplier_Name varchar(60) NULL,
    Units               varchar(60) NULL,
    Supplier_Invoice_No varchar(60) NULL,
    Qty_Ordered         decimal(14,2) NULL,
    Freight_Cost        decimal(14,2) NULL,
    Cost                decimal(14,2) NULL,
    Status              varchar(60) NULL,
    Archive             varchar(3) NULL,
    Freight_Address     varchar(255) NULL,
    Carrier_Name        varchar(60) NULL,
    CONSTRAINT PK_Raw_Material_Order PRIMARY KEY (Order_No, Raw_Material_Name)
);
CREATE TABLE Raw_Mat_In_Transit (
    Order_No          varchar(60) NOT NULL,
    Raw_Material_Name varchar(60) NOT NULL,
    Qty_In_Transit    decimal(14,2) NOT NULL,
    Status            varchar(60) NULL,
    CONSTRAINT PK_Raw_Mat_In_Transit PRIMARY KEY (Order_No, Raw_Material_Name, Qty_In_Transit)
);
CREATE TABLE Supplier (
    Supplier_Name varchar(60) NOT NULL,
    Supplier_Code varchar(60) NULL,
    Accounting_No varchar(60) NULL,
    report_by     varchar(3) NULL,
    ADDRESS       varchar(255) NULL,
    SUBURB        varchar(60) NULL,
    STATE         varchar(60) NULL,
    POSTCODE      varchar(60) NULL,
    PHONE         varchar(60) NULL,
    FAX           varchar(60) NULL,
    EMAIL         varchar(60) NULL,
    ABN_NO        varchar(60) NULL,
    WEB_SITE      varchar(60) NULL,
    CONSTRAINT PK_Supplier PRIMARY KEY (Supplier_Name)
);
CREATE TABLE Supplier_Raw_Material (
    Supplier_Name     varchar(60) NOT NULL,
    Raw_Material_Name varchar(60) NOT NULL,
    Price_Date        date NOT NULL,
    Purchase_Size     decimal(14,2) NULL,
    Purchase_Price    decimal(14,2) NULL,
    Ingred_Price_Unit decimal(14,2) NULL,
    Price_Per_Unit    decimal(14,2) NULL,
    GST               varchar(60) NULL,
    Currency          varchar(60) NULL,
    Units             varchar(60) NULL,
    Ingred_Units      varchar(60) NULL,
    Archive           varchar(3) NULL,
    CONSTRAINT PK_Supplier_Raw_Material PRIMARY KEY (Supplier_Name, Raw_Material_Name, Price_Date)
);
CREATE TABLE Carrier (
    Name         varchar(60) NOT NULL,
    Carrier_Code varchar(60) NULL,
    Archive      varchar(3) NULL,
    CONSTRAINT PK_Carrier PRIMARY KEY (Name)
);

-- Master products and recipes
CREATE TABLE Master_Product (
    Recipe_No       int NOT NULL,
    Family_Name     varchar(60) NOT NULL,
    Family_Type     varchar(60) NOT NULL,
    Product_Size    varchar(6) NOT NULL,
    Run_Time        float NULL,
    Loss_Factor     float NULL,
    Die_Change_Time float NULL,
    Min_Order_Qty   int NULL,
    Units           varchar(60) NULL,
    Expire_Months   smallint NULL,
    Methodology     varchar(255) NULL,
    Ticket_colour   varchar(60) NULL,
    Comment         varchar(255) NULL,
    Min_Stock       decimal(14,2) NULL,
    Max_Stock       decimal(14,2) NULL,
    Archive         varchar(3) NULL,
    Accounting_No   varchar(60) NULL,
    CONSTRAINT PK_Master_Product PRIMARY KEY (Recipe_No, Family_Name, Family_Type, Product_Size)
);
CREATE TABLE Master_Product_Control (
    Recipe_No          int NOT NULL,
    Family_Name        varchar(60) NOT NULL,
    Family_Type        varchar(60) NOT NULL,
    Product_Size       varchar(6) NOT NULL,
    Version_No         smallint NOT NULL,
    Created_Date       date NULL,
    Created_Time       varchar(8) NULL,
    Package_Size       int NULL,
    Package_Code       varchar(60) NULL,
    Used_by_date       varchar(60) NULL,
    Label_Colour       varchar(60) NULL,
    Comment            varchar(255) NULL,
    Prod_Process       varchar(60) NULL,
    Approved_By        varchar(60) NULL,
    Recipe_Units_Total varchar(60) NULL,
    Remill             decimal(14,2) NULL,
    Qty_In_Stock       decimal(14,2) NULL,
    Loss_Factor        decimal(14,2) NULL,
    Run_Time           decimal(14,2) NULL,
    Die_Change_Time    decimal(14,2) NULL,
    Archive            varchar(3) NULL,
    Cost               decimal(14,2) NULL,
    Weight_Volumn      float NULL,
    CONSTRAINT PK_Master_Product_Control PRIMARY KEY (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No)
);
CREATE TABLE Master_Product_Ingredient (
    Recipe_No         int NOT NULL,
    Family_Name       varchar(60) NOT NULL,
    Family_Type       varchar(60) NOT NULL,
    Product_Size      varchar(6) NOT NULL,
    Version_No        smallint NOT NULL,
    Created_Date      date NOT NULL,
    Created_Time      varchar(8) NOT NULL,
    Raw_Material_Name varchar(60) NOT NULL,
    Qty_Required      decimal(14,4) NULL,
    Qty_Per           decimal(14,4) NULL,
    Qty_Units         varchar(60) NULL,
    Archive           varchar(3) NULL,
    CONSTRAINT PK_Master_Product_Ingredient PRIMARY KEY (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, Created_Date, Created_Time, Raw_Material_Name)
);
CREATE TABLE Master_Product_Spec (
    Recipe_No    int NOT NULL,
    Family_Name  varchar(60) NOT NULL,
    Family_Type  varchar(60) NOT NULL,
    Product_Size varchar(6) NOT NULL,
    Version_No   smallint NOT NULL,
    Spec_Date    date NOT NULL,
    Spec_Time    varchar(8) NOT NULL,
    Constituent  varchar(60) NOT NULL,
    Min_Value    decimal(14,3) NULL,
    Max_Value    decimal(14,3) NULL,
    Target_Value decimal(14,3) NULL,
    Tolerence    decimal(14,3) NULL,
    Units        varchar(60) NULL,
    Archive      varchar(3) NULL,
    Min_Action   varchar(60) NULL,
    Max_Action   varchar(60) NULL,
    CONSTRAINT PK_Master_Product_Spec PRIMARY KEY (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, Spec_Date, Spec_Time, Constituent)
);
CREATE TABLE Product_QC_Spec (
    Recipe_No      int NOT NULL,
    Family_Name    varchar(60) NOT NULL,
    Family_Type    varchar(60) NOT NULL,
    Product_Size   varchar(6) NOT NULL,
    Item_Name      varchar(60) NOT NULL,
    Min_Value      decimal(14,2) NULL,
    Max_Value      decimal(14,2) NULL,
    Target_Value   decimal(14,2) NULL,
    Tolerence      decimal(14,2) NULL,
    Sink_Percent   decimal(14,2) NULL,
    Bulk_Density   decimal(14,2) NULL,
    Durability     decimal(14,2) NULL,
    Fines          decimal(14,2) NULL,
    Oil_Loss       decimal(14,2) NULL,
    Diam_Check     decimal(14,2) NULL,
    Diam_Check_Max decimal(14,2) NULL,
    Length_Min     decimal(14,2) NULL,
    Length_Max     decimal(14,2) NULL,
    Min_Action     varchar(60) NULL,
    Max_Action     varchar(60) NULL,
    Comment        varchar(255) NULL,
    Sink_test      varchar(60) NULL,
    Water          decimal(14,2) NULL,
    CONSTRAINT PK_Product_QC_Spec PRIMARY KEY (Recipe_No, Family_Name, Family_Type, Product_Size, Item_Name)
);
CREATE TABLE Family_Name (
    Family_Name varchar(60) NOT NULL,
    Certified   varchar(3) NULL,
    Archive     varchar(3) NULL,
    CONSTRAINT PK_Family_Name PRIMARY KEY (Family_Name)
);
CREATE TABLE Family_Type (
    Family_Type varchar(60) NOT NULL,
    is_default  varchar(3) NULL,
    Archive     varchar(3) NULL,
    CONSTRAINT PK_Family_Type PRIMARY KEY (Family_Type)
);
CREATE TABLE Product_Size (
    Product_Size varchar(6) NOT NULL,
    Units        varchar(60) NULL,
    Archive      varchar(3) NULL,
    CONSTRAINT PK_Product_Size PRIMARY KEY (Product_Size)
);
CREATE TABLE Package_Size (
    Package_Size int NOT NULL,
    Archive      varchar(3) NULL,
    CONSTRAINT PK_Package_Size PRIMARY KEY (Package_Size)
);
CREATE TABLE Recipe_No (
    Recipe_No int NOT NULL,
    Archive   varchar(3) NULL,
    CONSTRAINT PK_Recipe_No PRIMARY KEY (Recipe_No)
);
CREATE TABLE Expense_List (
    Recipe_No           int NOT NULL,
    Family_Name         varchar(60) NOT NULL,
    Family_Type         varchar(60) NOT NULL,
    Product_Size        varchar(6) NOT NULL,
    Expense_Description varchar(60) NOT NULL,
    Expense_Cost        decimal(14,3) NULL,
    Base_Units          int DEFAULT 1 NULL,
    Units               varchar(60) NULL,
    Total_Units         decimal(14,3) NULL,
    Apply_Scale_Factor  varchar(3) NULL,
    Archive             varchar(3) NULL,
    CONSTRAINT PK_Expense_List PRIMARY KEY (Recipe_No, Family_Name, Family_Type, Product_Size, Expense_Description)
);
CREATE TABLE Expense_Item (
    Expense_Description varchar(60) NOT NULL,
    Expense_Cost        decimal(14,2) NULL,
    Units               varchar(60) NULL,
    Apply_Scale_Factor  varchar(3) NULL,
    CONSTRAINT PK_Expense_Item PRIMARY KEY (Expense_Description)
);
CREATE TABLE System_Options (
    Raw_Material_Surcharge float NOT NULL,
    CONSTRAINT PK_System_Options PRIMARY KEY (Raw_Material_Surcharge)
);

-- Production
CREATE TABLE Master_Product_Production (
    Prod_Date           date NOT NULL,
    Prod_Run_No         varchar(20) NOT NULL,
    Recipe_No           int NOT NULL,
    Family_Name         varchar(60) NOT NULL,
    Family_Type         varchar(60) NOT NULL,
    Product_Size        varchar(6) NOT NULL,
    Package_Size        int NOT NULL,
    Created_Date        date NOT NULL,
    Created_Time        varchar(8) NOT NULL,
    Batches_Req         int NULL,
    Bags_Required       int NULL,
    Run_Seq_No          int NULL,
    Actual_Batches_Used int NULL,
    Actual_Bags_Used    int NULL,
    Pallets_Required    int NULL,
    Stock_Status        varchar(60) NULL,
    QC_Status           varchar(60) NULL,
    Label_Colour        varchar(60) NULL,
    Comment             varchar(255) NULL,
    Comments            varchar(255) NULL,
    Qty_Units           varchar(60) NULL,
    Print_Batch_Code    varchar(60) NULL,
    Product_Batch_Code  varchar(60) NULL,
    Order_No            varchar(60) NULL,
    Possible_Con_Events varchar(255) NULL,
    Despatch_Date       date NULL,
    Qty_to_Produced     decimal(14,2) NULL,
    Qty_Batched         decimal(14,2) NULL,
    Waste_Planned       decimal(14,2) NULL,
    Run_Hours_Planned   decimal(14,2) NULL,
    BagsPallet          decimal(14,2) NULL,
    Next_Seq_Number     int NULL,
    Person_Responsible  varchar(60) NULL,
    Version_No          smallint NULL,
    Week_No             int NULL,
    Expire_Date         date NULL,
    Cust_No             varchar(60) NULL,
    Name                varchar(60) NULL,
    Order_Date          date NULL,
    Last_Update_Date    date NULL,
    Actual_Produced     decimal(14,2) NULL,
    Actual_Waste        decimal(14,2) NULL,
    Reblend_Planned     decimal(14,2) NULL,
    Actual_Reblend      decimal(14,2) NULL,
    Reject_Actual       decimal(14,2) NULL,
    Qty_FROC            decimal(14,2) NULL,
    Qty_Remill          decimal(14,2) NULL,
    Archive             varchar(3) NULL,
    Last_Update_Time    varchar(8) NULL,
    Blend_Start_Time    varchar(8) NULL,
    Blend_End_Time      varchar(8) NULL,
    Pack_Start_Time     varchar(8) NULL,
    Pack_End_Time       varchar(8) NULL,
    Emuls_Start_Time    varchar(8) NULL,
    Emuls_End_Time      varchar(8) NULL,
    Blend_Temp          float NULL,
    Volatile_Add_Temp   float NULL,
    Start_Time          varchar(8) NULL,
    Moisture            decimal(14,2) NULL,
    TotalPallets        int NULL,
    Qty_Waste           decimal(14,2) NULL,
    Qty_Rework          decimal(14,2) NULL,
    Raw_Material_Name   varchar(60) NULL,
    Location_Name       varchar(60) NULL,
    CONSTRAINT PK_Master_Product_Production PRIMARY KEY (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, Created_Time)
);
CREATE TABLE Master_Product_Programme (
    Cust_no          varchar(60) NOT NULL,
    Order_No         varchar(60) NOT NULL,
    Name             varchar(60) NULL,
    Order_Date       date NOT NULL,
    Seq_Number       int NOT NULL,
    Recipe_No        int NOT NULL,
    Family_Name      varchar(60) NOT NULL,
    Family_Type      varchar(60) NOT NULL,
    Product_Size     varchar(6) NOT NULL,
    Package_Size     int NOT NULL,
    Qty_to_produce   decimal(14,2) NULL,
    Batches_Req      int NULL,
    Bags_Required    int NULL,
    Pallets_Required int NULL,
    Archive          varchar(3) NULL,
    CONSTRAINT PK_Master_Product_Programme PRIMARY KEY (Cust_no, Order_No, Order_Date, Seq_Number, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size)
);
CREATE TABLE Raw_Material_Expenses (
    Prod_Date           date NOT NULL,
    Prod_Run_No         varchar(20) NOT NULL,
    Recipe_No           int NOT NULL,
    Family_Name         varchar(60) NOT NULL,
    Family_Type         varchar(60) NOT NULL,
    Product_Size        varchar(6) NOT NULL,
    Package_Size        int NOT NULL,
    Created_Date        date NOT NULL,
    Created_Time        varchar(8) NOT NULL,
    Raw_Material_Name   varchar(60) NOT NULL,
    Internal_Batch_Code varchar(60) NOT NULL,
    Supplier_Batch_Code varchar(60) NULL,
    Container_No        varchar(60) NULL,
    Qty_Units           varchar(60) NULL,
    Qty_Used            decimal(14,3) NULL,
    Qty_Planned         decimal(14,2) NULL,
    Cost                decimal(14,2) NULL,
    CONSTRAINT PK_Raw_Material_Expenses PRIMARY KEY (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Raw_Material_Name, Internal_Batch_Code)
);
CREATE TABLE Raw_Material_Batch (
    Prod_Date           date NOT NULL,
    Prod_Run_No         varchar(20) NOT NULL,
    Recipe_No           int NOT NULL,
    Family_Name         varchar(60) NOT NULL,
    Family_Type         varchar(60) NOT NULL,
    Product_Size        varchar(6) NOT NULL,
    Package_Size        int NOT NULL,
    Created_Date        date NOT NULL,
    Created_Time        varchar(8) NOT NULL,
    Raw_Material_Name   varchar(60) NOT NULL,
    Internal_Batch_Code varchar(60) NULL,
    Qty_Units           varchar(60) NULL,
    Batch_No            int NOT NULL,
    Qty_Used            decimal(14,3) NULL,
    CONSTRAINT PK_Raw_Material_Batch PRIMARY KEY (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Raw_Material_Name, Batch_No)
);
CREATE TABLE Raw_Mat_Prod_Estimate (
    Prod_Date           date NOT NULL,
    Prod_Run_No         varchar(20) NOT NULL,
    Recipe_No           int NOT NULL,
    Family_Name         varchar(60) NOT NULL,
    Family_Type         varchar(60) NOT NULL,
    Product_Size        varchar(6) NOT NULL,
    Package_Size        int NOT NULL,
    Created_Date        date NOT NULL,
    Created_Time        varchar(8) NOT NULL,
    Raw_Material_Name   varchar(60) NOT NULL,
    Internal_Batch_Code varchar(60) NOT NULL,
    Qty_Used            decimal(14,3) NULL,
    Qty_Units           varchar(60) NULL,
    Supplier_Batch_Code varchar(60) NULL,
    Cost                decimal(14,2) NULL,
    CONSTRAINT PK_Raw_Mat_Prod_Estimate PRIMARY KEY (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Raw_Material_Name, Internal_Batch_Code)
);
CREATE TABLE Production_Expenses (
    Prod_Date           date NOT NULL,
    Prod_Run_No         varchar(20) NOT NULL,
    Recipe_No           int NOT NULL,
    Family_Name         varchar(60) NOT NULL,
    Family_Type         varchar(60) NOT NULL,
    Product_Size        varchar(6) NOT NULL,
    Package_Size        int NOT NULL,
    Created_Date        date NOT NULL,
    Created_Time        varchar(8) NOT NULL,
    Expense_Description varchar(60) NOT NULL,
    Expense_Cost        decimal(14,3) NULL,
    Units               varchar(60) NULL,
    Total_Units         decimal(14,2) NULL,
    CONSTRAINT PK_Production_Expenses PRIMARY KEY (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Expense_Description)
);
CREATE TABLE Prod_Est_Expense (
    Prod_Date           date NOT NULL,
    Prod_Run_No         varchar(20) NOT NULL,
    Recipe_No           int NOT NULL,
    Family_Name         varchar(60) NOT NULL,
    Family_Type         varchar(60) NOT NULL,
    Product_Size        varchar(6) NOT NULL,
    Package_Size        int NOT NULL,
    Created_Date        date NOT NULL,
    Created_Time        varchar(8) NOT NULL,
    Expense_Description varchar(60) NOT NULL,
    Expense_Cost        decimal(14,3) NULL,
    Units               varchar(60) NULL,
    Total_Units         decimal(14,2) NULL,
    CONSTRAINT PK_Prod_Est_Expense PRIMARY KEY (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Expense_Description)
);
CREATE TABLE Reuse_Production_Run (
    Prod_Date          date NOT NULL,
    Prod_Run_No        varchar(20) NOT NULL,
    Recipe_No          int NOT NULL,
    Family_Name        varchar(60) NOT NULL,
    Family_Type        varchar(60) NOT NULL,
    Product_Size       varchar(6) NOT NULL,
    Package_Size       int NOT NULL,
    Created_Date       date NOT NULL,
    Created_Time       varchar(8) NOT NULL,
    Reuse_Recipe_No    int NULL,
    Reuse_Family_Name  varchar(60) NULL,
    Reuse_Family_Type  varchar(60) NULL,
    Reuse_Product_Size varchar(6) NULL,
    Reuse_Package_Size int NULL,
    Reuse_Prod_Run_No  varchar(20) NULL,
    Qty_Used           decimal(14,2) NULL,
    CONSTRAINT PK_Reuse_Production_Run PRIMARY KEY (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, Created_Time)
);
CREATE TABLE Master_Product_Packing (
    Prod_Run_No    varchar(20) NOT NULL,
    Prod_Date      date NOT NULL,
    Pallet_No      int NOT NULL,
    Recipe_No      int NOT NULL,
    Family_Name    varchar(60) NOT NULL,
    Family_Type    varchar(60) NOT NULL,
    Product_Size   varchar(6) NOT NULL,
    Package_Size   int NULL,
    Row_No         int NULL,
    Created_Date   date NULL,
    Date_Packed    date NULL,
    Created_Time   varchar(8) NULL,
    Quality_Status varchar(60) NULL,
    Pallet_Weight  decimal(14,2) NULL,
    Staff_Name     varchar(60) NULL,
    Comment        varchar(255) NULL,
    Comments       varchar(255) NULL,
    Warehouse_Name varchar(60) NULL,
    Reason         varchar(255) NULL,
    Order_List     int NULL,
    Protein        varchar(60) NULL,
    Fat            varchar(60) NULL,
    Moisture       varchar(60) NULL,
    PDI            varchar(60) NULL,
    Cracks         varchar(60) NULL,
    Soft_Pellets   varchar(60) NULL,
    Floating       varchar(60) NULL,
    Fines          varchar(60) NULL,
    BulkDen        varchar(60) NULL,
    Oil_Loss       varchar(60) NULL,
    PCT            varchar(60) NULL,
    RVA            varchar(60) NULL,
    Dim_Min        varchar(60) NULL,
    Diam_Max       varchar(60) NULL,
    Len_Min        varchar(60) NULL,
    Len_Max        varchar(60) NULL,
    Water_Act      varchar(60) NULL,
    CONSTRAINT PK_Master_Product_Packing PRIMARY KEY (Prod_Run_No, Prod_Date, Pallet_No, Recipe_No, Family_Name, Family_Type, Product_Size)
);
CREATE TABLE Person (
    Name varchar(60) NOT NULL,
    CONSTRAINT PK_Person PRIMARY KEY (Name)
);
CREATE TABLE Staff (
    Name    varchar(60) NOT NULL,
    Archive varchar(3) NULL,
    CONSTRAINT PK_Staff PRIMARY KEY (Name)
);

-- Finished-product stock
CREATE TABLE Master_Product_Runs (
    Prod_Run_No        varchar(20) NOT NULL,
    Prod_Date          date NOT NULL,
    Recipe_No          int NOT NULL,
    Family_Name        varchar(60) NOT NULL,
    Family_Type        varchar(60) NOT NULL,
    Product_Size       varchar(6) NOT NULL,
    Package_Size       int NOT NULL,
    Time_Produced      varchar(8) NULL,
    Qty_Produced       decimal(14,2) NULL,
    Next_Seq_No        int NULL,
    Archive            varchar(3) NULL,
    Qty_Units          varchar(60) NULL,
    Product_Batch_Code varchar(60) NULL,
    Qty_FROC           decimal(14,2) NULL,
    Qty_Waste          decimal(14,2) NULL,
    Qty_On_Hold        decimal(14,2) NULL,
    Qty_Remill         decimal(14,2) NULL,
    Status             varchar(60) NULL,
    CONSTRAINT PK_Master_Product_Runs PRIMARY KEY (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size)
);
CREATE TABLE Master_Product_Transfer (
    Prod_Run_No    varchar(20) NOT NULL,
    Recipe_No      int NOT NULL,
    Family_Name    varchar(60) NOT NULL,
    Family_Type    varchar(60) NOT NULL,
    Product_Size   varchar(6) NOT NULL,
    Package_Size   int NOT NULL,
    Transfer_Date  date NULL,
    Next_Seq_Num   int NOT NULL,
    Qty_Transfered decimal(14,2) NULL,
    Warehouse_Name varchar(60) NULL,
    Archive        varchar(3) NULL,
    Comment        varchar(255) NULL,
    Person_Name    varchar(60) NULL,
    Prod_Date      date NULL,
    CONSTRAINT PK_Master_Product_Transfer PRIMARY KEY (Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Next_Seq_Num)
);
CREATE TABLE Master_Product_Return (
    Recipe_No      int NOT NULL,
    Family_Name    varchar(60) NOT NULL,
    Family_Type    varchar(60) NOT NULL,
    Product_Size   varchar(6) NOT NULL,
    Package_Size   int NOT NULL,
    Prod_Run_No    varchar(20) NOT NULL,
    Transfer_Date  date NULL,
    Next_Seq_Num   int NOT NULL,
    Qty_Transfered decimal(14,2) NULL,
    Transfered_to  varchar(60) NULL,
    Comment        varchar(255) NULL,
    Archive        varchar(3) NULL,
    Prod_Date      date NULL,
    CONSTRAINT PK_Master_Product_Return PRIMARY KEY (Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Prod_Run_No, Next_Seq_Num)
);
CREATE TABLE Finished_Product_Run_Adjust (
    Recipe_No    int NOT NULL,
    Family_Name  varchar(60) NOT NULL,
    Family_Type  varchar(60) NOT NULL,
    Product_Size varchar(6) NOT NULL,
    Package_Size int NOT NULL,
    Prod_Run_No  varchar(20) NOT NULL,
    Adjust_Date  date NOT NULL,
    Adjust_Qty   decimal(14,2) NULL,
    Adjust_By    varchar(60) NULL,
    Comment      varchar(255) NULL,
    Prod_Date    date NULL,
    CONSTRAINT PK_Finished_Product_Run_Adjust PRIMARY KEY (Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Prod_Run_No, Adjust_Date)
);
CREATE TABLE Fin_Prod_Trans_Pallets (
    Prod_Run_No    varchar(20) NOT NULL,
    Recipe_No      int NOT NULL,
    Family_Name    varchar(60) NOT NULL,
    Family_Type    varchar(60) NOT NULL,
    Product_Size   varchar(6) NOT NULL,
    Package_Size   int NULL,
    Transfer_Date  date NULL,
    Next_Seq_Num   int NULL,
    Pallet_No      int NOT NULL,
    Pallet_Weight  decimal(14,2) NULL,
    Quality_Status varchar(60) NULL,
    Prod_Date      date NULL,
    CONSTRAINT PK_Fin_Prod_Trans_Pallets PRIMARY KEY (Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Pallet_No)
);
CREATE TABLE Warehouse (
    Name       varchar(60) NOT NULL,
    is_default varchar(3) NULL,
    archive    varchar(3) NULL,
    CONSTRAINT PK_Warehouse PRIMARY KEY (Name)
);
CREATE TABLE Master_Order_Qty_Allocated (
    Cust_no          varchar(60) NOT NULL,
    Order_No         varchar(60) NOT NULL,
    Name             varchar(60) NULL,
    RN_Family_Name   varchar(60) NULL,
    RN_Family_Type   varchar(60) NULL,
    RN_Additive_Name varchar(60) NULL,
    Warehouse_Name   varchar(60) NULL,
    Order_Date       date NOT NULL,
    Date_Allocated   date NOT NULL,
    Seq_Number       int NOT NULL,
    Inv_Seq          int NULL,
    Package_Size     int NULL,
    RN_Package_Size  int NULL,
    Recipe_No        int NULL,
    Family_Name      varchar(60) NULL,
    Family_Type      varchar(60) NULL,
    Product_Size     varchar(6) NULL,
    Qty_to_Allocate  decimal(14,2) NULL,
    RN_Recipe_No     int NULL,
    RN_Family_Size   varchar(60) NULL,
    RN_Product_Size  varchar(6) NULL,
    Prod_Run_No      varchar(20) NOT NULL,
    Time_Allocated   varchar(8) NOT NULL,
    FROC             varchar(60) NULL,
    Prod_Date        date NULL,
    CONSTRAINT PK_Master_Order_Qty_Allocated PRIMARY KEY (Cust_no, Order_No, Order_Date, Seq_Number, Prod_Run_No, Date_Allocated, Time_Allocated)
);

-- Customers, orders, sales and dockets
CREATE TABLE Customer (
    Cust_no           varchar(60) NOT NULL,
    Name              varchar(60) NULL,
    Address           varchar(255) NULL,
    Phone             varchar(60) NULL,
    Fax               varchar(60) NULL,
    Sales_Tax         varchar(60) NULL,
    Account_Name      varchar(60) NULL,
    Feed_Manager      varchar(60) NULL,
    Pallets_Owing     int NULL,
    Customer_Category varchar(60) NULL,
    Account_No        varchar(60) NULL,
    Archive           varchar(3) NULL,
    CONSTRAINT PK_Customer PRIMARY KEY (Cust_no)
);
CREATE TABLE Cust_Category (
    Customer_Category varchar(60) NOT NULL,
    CONSTRAINT PK_Cust_Category PRIMARY KEY (Customer_Category)
);
CREATE TABLE cust_location (
    Cust_No       varchar(60) NOT NULL,
    Location_Name varchar(60) NOT NULL,
    CONSTRAINT PK_cust_location PRIMARY KEY (Cust_No, Location_Name)
);
CREATE TABLE Master_Orders (
    Cust_No    varchar(60) NOT NULL,
    Order_No   varchar(60) NOT NULL,
    Order_Date date NOT NULL,
    Status     varchar(60) NULL,
    CONSTRAINT PK_Master_Orders PRIMARY KEY (Cust_No, Order_No, Order_Date)
);
CREATE TABLE Master_Order_Items (
    Cust_No        varchar(60) NOT NULL,
    Order_No       varchar(60) NOT NULL,
    Name           varchar(60) NULL,
    Comment        varchar(255) NULL,
    Order_Date     date NOT NULL,
    Seq_Number     int NOT NULL,
    Package_Size   int NOT NULL,
    Recipe_No      int NOT NULL,
    Family_Name    varchar(60) NOT NULL,
    Family_Type    varchar(60) NOT NULL,
    Product_Size   varchar(6) NOT NULL,
    Qty_Ordered    decimal(14,2) NULL,
    Status         varchar(60) NULL,
    Prod_Date      date NULL,
    Programme_Date date NULL,
    Order_Price    decimal(14,2) NULL,
    CONSTRAINT PK_Master_Order_Items PRIMARY KEY (Cust_No, Order_No, Order_Date, Seq_Number, Package_Size, Recipe_No, Family_Name, Family_Type, Product_Size)
);
CREATE TABLE Delivery_Docket (
    Cust_No           varchar(60) NOT NULL,
    Name              varchar(60) NULL,
    Order_No          varchar(60) NOT NULL,
    Shipping_Carrier  varchar(60) NULL,
    Vessel_Name       varchar(60) NULL,
    Port_of_Discharge varchar(60) NULL,
    Container_No      varchar(60) NULL,
    Seal_No           varchar(60) NULL,
    Reason            varchar(255) NULL,
    Return_Docket_No  varchar(60) NULL,
    Order_Date        date NOT NULL,
    Delivered_Date    date NULL,
    Return_Date       date NULL,
    Seq_Number        int NOT NULL,
    No_Bags           int NULL,
    Inv_Seq           int NOT NULL,
    Status            varchar(60) NULL,
    Recipe_No         int NULL,
    Family_Name       varchar(60) NULL,
    Family_Type       varchar(60) NULL,
    Product_Size      varchar(6) NULL,
    Package_Size      int NULL,
    Pallets_In        smallint NULL,
    Pallets_Out       smallint NULL,
    Qty_Delivered     decimal(14,2) NULL,
    Qty_Returned      decimal(14,2) NULL,
    E_T_A             varchar(60) NULL,
    Invoice_No        varchar(60) NULL,
    Carrier_Name      varchar(60) NULL,
    Location_Name     varchar(60) NULL,
    CONSTRAINT PK_Delivery_Docket PRIMARY KEY (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq)
);
CREATE TABLE Docket_No (
    Table_Name     varchar(60) NOT NULL,
    Next_Docket_No int NULL,
    CONSTRAINT PK_Docket_No PRIMARY KEY (Table_Name)
);
CREATE TABLE Pallets_Adjustment (
    Cust_No    varchar(60) NOT NULL,
    Adjust_Qty smallint NOT NULL,
    CONSTRAINT PK_Pallets_Adjustment PRIMARY KEY (Cust_No, Adjust_Qty)
);
CREATE TABLE orders (
    Order_No   varchar(60) NOT NULL,
    Cust_no    varchar(60) NOT NULL,
    Order_Date date NOT NULL,
    Status     varchar(60) NULL,
    CONSTRAINT PK_orders PRIMARY KEY (Order_No, Cust_no, Order_Date)
);
CREATE TABLE Order_Item (
    Cust_No         varchar(60) NOT NULL,
    Order_No        varchar(60) NOT NULL,
    Order_Date      date NOT NULL,
    Seq_Number      int NOT NULL,
    Total_Delivered decimal(14,2) NULL,
    Qty_Ordered     decimal(14,2) NULL,
    Status          varchar(60) NULL,
    CONSTRAINT PK_Order_Item PRIMARY KEY (Cust_No, Order_No, Order_Date, Seq_Number)
);
CREATE TABLE Invoice (
    Cust_No           varchar(60) NOT NULL,
    Order_No          varchar(60) NOT NULL,
    Status            varchar(60) NULL,
    Package_Type      varchar(60) NULL,
    Prod_Name         varchar(60) NULL,
    Shipping_Carrier  varchar(60) NULL,
    Vessel_Name       varchar(60) NULL,
    Port_of_Discharge varchar(60) NULL,
    E_T_A             varchar(60) NULL,
    Container_No      varchar(60) NULL,
    Seal_No           varchar(60) NULL,
    Invoice_No        varchar(60) NULL,
    Order_Date        date NOT NULL,
    Created_Date      date NULL,
    Seq_Number        int NOT NULL,
    Inv_Seq           int NOT NULL,
    Package_Size      int NULL,
    No_Bags           int NULL,
    Created_Time      varchar(8) NULL,
    Product_Size      varchar(6) NULL,
    Qty_Delivered     decimal(14,2) NULL,
    Qty_Returned      decimal(14,2) NULL,
    Price_Type        int NULL,
    Pallets_In        smallint NULL,
    Pallets_Out       smallint NULL,
    Cost_Price        decimal(18,6) NULL,
    CONSTRAINT PK_Invoice PRIMARY KEY (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq)
);
CREATE TABLE His_Invoice (
    Cust_No     varchar(60) NOT NULL,
    Pallets_In  smallint NOT NULL,
    Pallets_Out smallint NOT NULL,
    CONSTRAINT PK_His_Invoice PRIMARY KEY (Cust_No, Pallets_In, Pallets_Out)
);
CREATE TABLE stock_item (
    cust_no     varchar(60) NOT NULL,
    order_no    varchar(60) NOT NULL,
    order_date  date NOT NULL,
    seq_number  int NOT NULL,
    pr_name     varchar(60) NULL,
    c_date      date NULL,
    c_time      varchar(8) NULL,
    prod_run_no varchar(20) NOT NULL,
    CONSTRAINT PK_stock_item PRIMARY KEY (cust_no, order_no, order_date, seq_number, prod_run_no)
);
CREATE TABLE Product_Control (
    Prod_Name         varchar(60) NOT NULL,
    Package_Type      varchar(60) NOT NULL,
    Created_Date      date NOT NULL,
    Created_Time      varchar(8) NOT NULL,
    Product_Size      varchar(6) NOT NULL,
    Package_Size      int NOT NULL,
    Tonne_Price       decimal(14,2) NULL,
    Mixed_Tonne_Price decimal(14,2) NULL,
    Retail_Price      decimal(14,2) NULL,
    CONSTRAINT PK_Product_Control PRIMARY KEY (Prod_Name, Package_Type, Created_Date, Created_Time, Product_Size, Package_Size)
);
CREATE TABLE Cust_Raw_Order (
    Cust_No    varchar(60) NOT NULL,
    Order_No   varchar(60) NOT NULL,
    Order_Date date NOT NULL,
    Status     varchar(60) NULL,
    CONSTRAINT PK_Cust_Raw_Order PRIMARY KEY (Cust_No, Order_No, Order_Date)
);
CREATE TABLE Cust_Raw_Order_Item (
    Order_No          varchar(60) NOT NULL,
    Cust_no           varchar(60) NOT NULL,
    Order_Date        date NOT NULL,
    Raw_Material_Name varchar(60) NOT NULL,
    Location_Name     varchar(60) NULL,
    Status            varchar(60) NULL,
    Qty_Units         varchar(60) NULL,
    Qty_Ordered       decimal(14,2) NULL,
    Total_Delivered   decimal(14,2) NULL,
    Total_Undelivered decimal(14,2) NULL,
    Archive           varchar(3) NULL,
    CONSTRAINT PK_Cust_Raw_Order_Item PRIMARY KEY (Order_No, Cust_no, Order_Date, Raw_Material_Name)
);
CREATE TABLE Raw_Material_Invoice (
    Cust_No           varchar(60) NOT NULL,
    Order_No          varchar(60) NOT NULL,
    Location_Name     varchar(60) NOT NULL,
    Invoice_No        varchar(60) NULL,
    Order_Date        date NOT NULL,
    Status            varchar(60) NULL,
    Raw_Material_Name varchar(60) NOT NULL,
    Pallets_In        smallint NULL,
    Pallets_Out       smallint NULL,
    Qty_Delivered     decimal(14,2) NULL,
    Qty_Returned      decimal(14,2) NULL,
    CONSTRAINT PK_Raw_Material_Invoice PRIMARY KEY (Cust_No, Order_No, Order_Date, Raw_Material_Name, Location_Name)
);
CREATE TABLE Customer_Complaint (
    Complaint_No      int NOT NULL,
    Cust_no           varchar(60) NULL,
    Complaint_Date    date NULL,
    Prod_Date         date NULL,
    Created_Date      date NULL,
    Date_Completed    date NULL,
    Prod_Run_No       varchar(20) NULL,
    Pallet_No         int NULL,
    Recipe_No         int NULL,
    Family_Name       varchar(60) NULL,
    Family_Type       varchar(60) NULL,
    Product_Size      varchar(6) NULL,
    Package_Size      decimal(14,2) NULL,
    Created_Time      varchar(8) NULL,
    Complaint_Details varchar(255) NULL,
    Entered_By        varchar(60) NULL,
    Follow_Up         varchar(255) NULL,
    Followed_Up_By    varchar(60) NULL,
    CONSTRAINT PK_Customer_Complaint PRIMARY KEY (Complaint_No)
);
CREATE TABLE Customer_Correspondence (
    Cust_no       varchar(60) NOT NULL,
    Con_Date      date NOT NULL,
    Subject       varchar(255) NOT NULL,
    Title         varchar(255) NULL,
    Body          varchar(255) NULL,
    File_Location varchar(255) NULL,
    CONSTRAINT PK_Customer_Correspondence PRIMARY KEY (Cust_no, Con_Date, Subject)
);

-- Quality control, NIR and laboratory
CREATE TABLE NIR_Result (
    Record_Id          int NOT NULL,
    Sample_Id          int NOT NULL,
    Sample_Date        date NOT NULL,
    Sample_Id_No       varchar(60) NULL,
    Supplier_Name      varchar(60) NULL,
    Supplier_Code      varchar(60) NULL,
    Family_Name        varchar(60) NULL,
    Person_Responsible varchar(60) NULL,
    Comment            varchar(255) NULL,
    In_Tolerence       varchar(60) NULL,
    Accepted           varchar(60) NULL,
    Reason             varchar(255) NULL,
    Location_Name      varchar(60) NULL,
    Prod_Run_No        varchar(20) NULL,
    Recipe_No          int NULL,
    Family_Type        varchar(60) NULL,
    Product_Size       varchar(6) NULL,
    Storage_Location   varchar(60) NULL,
    Pallet_No          varchar(60) NULL,
    MP_Constituent     varchar(60) NULL,
    Result             decimal(14,2) NULL,
    Spec_Date          date NULL,
    Spec_Time          varchar(8) NULL,
    R_Spec_Time        varchar(8) NULL,
    Prod_Date          date NULL,
    Version_No         smallint NULL,
    Pallet_Weight      decimal(14,2) NULL,
    GRN_No             varchar(60) NULL,
    Raw_Material_Name  varchar(60) NULL,
    R_Spec_Date        date NULL,
    Constituent        varchar(60) NULL,
    R_Result           decimal(14,2) NULL,
    QC_Status          varchar(60) NULL,
    Sink_test          decimal(14,2) NULL,
    Sink_Percent       decimal(14,2) NULL,
    Bulk_Density       decimal(14,2) NULL,
    Fines              decimal(14,2) NULL,
    Diam_Check         decimal(14,2) NULL,
    Diam_Check_Max     decimal(14,2) NULL,
    Length_Min         decimal(14,2) NULL,
    Length_Max         decimal(14,2) NULL,
    Water              decimal(14,2) NULL,
    Durability         decimal(14,2) NULL,
    Oil_Loss           decimal(14,2) NULL,
    CONSTRAINT PK_NIR_Result PRIMARY KEY (Record_Id, Sample_Id, Sample_Date)
);
CREATE TABLE QC_Results (
    Record_Id     int NOT NULL,
    Sample_Id     int NOT NULL,
    Sample_Date   date NOT NULL,
    Item_Name     varchar(60) NOT NULL,
    Pallet_No     varchar(60) NOT NULL,
    Result_Value  decimal(14,2) NULL,
    Min_Value     decimal(14,2) NULL,
    Max_Value     decimal(14,2) NULL,
    Target_Value  decimal(14,2) NULL,
    Comment       varchar(255) NULL,
    QC_Status     varchar(60) NULL,
    Pallet_Weight decimal(14,2) NULL,
    Prod_Run_No   varchar(20) NULL,
    Prod_Date     date NULL,
    Recipe_No     int NULL,
    CONSTRAINT PK_QC_Results PRIMARY KEY (Record_Id, Sample_Id, Sample_Date, Item_Name, Pallet_No)
);
CREATE TABLE Lab_Result (
    Record_Id          int NOT NULL,
    Sample_Id          int NULL,
    Sample_Date        date NULL,
    Date_Sent          date NULL,
    Date_Received      date NULL,
    Invoice_Date       date NULL,
    R_Spec_Date        date NULL,
    Spec_Date          date NULL,
    Sample_Id_No       varchar(60) NULL,
    Lab_Name           varchar(60) NULL,
    Supplier_Name      varchar(60) NULL,
    Supplier_Code      varchar(60) NULL,
    GRN_No             varchar(60) NULL,
    Constituent        varchar(60) NULL,
    Family_Name        varchar(60) NULL,
    Family_Type        varchar(60) NULL,
    MP_Constituent     varchar(60) NULL,
    Pallet_No          varchar(60) NULL,
    In_Tolerence       varchar(60) NULL,
    Accepted           varchar(60) NULL,
    Reason             varchar(255) NULL,
    Person_Responsible varchar(60) NULL,
    Invoice_No         varchar(60) NULL,
    Storage_Location   varchar(60) NULL,
    Location_Name      varchar(60) NULL,
    Raw_Material_Name  varchar(60) NULL,
    R_Result           decimal(14,2) NULL,
    Result             decimal(14,2) NULL,
    Invoice_Amt        decimal(14,2) NULL,
    Prod_Run_No        varchar(20) NULL,
    Recipe_No          int NULL,
    Product_Size       varchar(6) NULL,
    File_Location      varchar(255) NULL,
    R_Spec_Time        varchar(8) NULL,
    Spec_Time          varchar(8) NULL,
    Prod_Date          date NULL,
    CONSTRAINT PK_Lab_Result PRIMARY KEY (Record_Id)
);
CREATE TABLE Quality_Control_Item (
    Item_Name             varchar(60) NOT NULL,
    Units                 varchar(60) NULL,
    Order_Wizard          int NULL,
    Moisture              varchar(3) NULL,
    Report_Decimal_Places varchar(1) NULL,
    File_Location         varchar(255) NULL,
    CONSTRAINT PK_Quality_Control_Item PRIMARY KEY (Item_Name)
);
CREATE TABLE Constituent (
    Constituent varchar(60) NOT NULL,
    Moisture    varchar(3) NULL,
    Use_Pigment varchar(3) NULL,
    CONSTRAINT PK_Constituent PRIMARY KEY (Constituent)
);
CREATE TABLE Production_QC (
    Prod_Date      date NOT NULL,
    Prod_Run_No    varchar(20) NOT NULL,
    Recipe_No      int NOT NULL,
    Family_Name    varchar(60) NOT NULL,
    Family_Type    varchar(60) NOT NULL,
    Product_Size   varchar(6) NOT NULL,
    Package_Size   int NOT NULL,
    Created_Date   date NOT NULL,
    Created_Time   varchar(8) NOT NULL,
    Item_Name      varchar(60) NOT NULL,
    Result_Value   decimal(14,2) NULL,
    Quality_Status varchar(60) NULL,
    Comment        varchar(255) NULL,
    Person_Name    varchar(60) NULL,
    CONSTRAINT PK_Production_QC PRIMARY KEY (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Item_Name)
);
CREATE TABLE Raw_Material_Spec (
    Spec_Date          date NOT NULL,
    Spec_Time          varchar(8) NULL,
    Raw_Material_Name  varchar(60) NOT NULL,
    Person_Responsible varchar(60) NULL,
    Comment            varchar(255) NULL,
    Archive            varchar(3) NULL,
    File_Location      varchar(255) NULL,
    CONSTRAINT PK_Raw_Material_Spec PRIMARY KEY (Spec_Date, Raw_Material_Name)
);
CREATE TABLE Raw_Mat_Spec_Item (
    Spec_Date         date NOT NULL,
    Spec_Time         varchar(8) NOT NULL,
    Raw_Material_Name varchar(60) NOT NULL,
    Constituent       varchar(60) NOT NULL,
    Min_Value         decimal(14,2) NULL,
    Max_Value         decimal(14,2) NULL,
    Target_Value      decimal(14,2) NULL,
    Tolerence         decimal(14,2) NULL,
    Units             varchar(60) NULL,
    Status            varchar(60) NULL,
    Min_Action        varchar(60) NULL,
    Max_Action        varchar(60) NULL,
    CONSTRAINT PK_Raw_Mat_Spec_Item PRIMARY KEY (Spec_Date, Spec_Time, Raw_Material_Name, Constituent)
);
CREATE TABLE Raw_Mat_QC_Spec (
    Raw_Material_Name varchar(60) NOT NULL,
    Item_Name         varchar(60) NOT NULL,
    Min_Value         decimal(14,2) NULL,
    Max_Value         decimal(14,2) NULL,
    Target_Value      decimal(14,2) NULL,
    Tolerence         decimal(14,2) NULL,
    Min_Action        varchar(60) NULL,
    Max_Action        varchar(60) NULL,
    Comment           varchar(255) NULL,
    Is_Constituent    varchar(3) NULL,
    CONSTRAINT PK_Raw_Mat_QC_Spec PRIMARY KEY (Raw_Material_Name, Item_Name)
);
CREATE TABLE Report_Temp (
    sReport_Date varchar(10) NOT NULL,
    sReport_Time varchar(8) NOT NULL,
    Report_Name  varchar(60) NOT NULL,
    sUserDef     varchar(60) NOT NULL,
    dValue       decimal(14,4) NULL,
    SeqNum       int NOT NULL,
    CONSTRAINT PK_Report_Temp PRIMARY KEY (sReport_Date, sReport_Time, Report_Name, sUserDef, SeqNum)
);
CREATE TABLE Test_Schedule_Product (
    Test_Year  int NOT NULL,
    test_name  varchar(60) NOT NULL,
    test_month int NOT NULL,
    CONSTRAINT PK_Test_Schedule_Product PRIMARY KEY (Test_Year, test_name, test_month)
);
CREATE TABLE Test_Schedule_Raw (
    Test_Year         int NOT NULL,
    test_name         varchar(60) NOT NULL,
    Raw_Material_Name varchar(60) NOT NULL,
    CONSTRAINT PK_Test_Schedule_Raw PRIMARY KEY (Test_Year, test_name, Raw_Material_Name)
);
CREATE TABLE Environment_Parameter (
    Monitoring_Date date NOT NULL,
    Location_Name   varchar(60) NOT NULL,
    Lab_Name        varchar(60) NOT NULL,
    Parameter_Name  varchar(60) NOT NULL,
    Comment         varchar(255) NULL,
    Test_Result     float NULL,
    CONSTRAINT PK_Environment_Parameter PRIMARY KEY (Monitoring_Date, Location_Name, Lab_Name, Parameter_Name)
);

-- Maintenance
CREATE TABLE Maint_Schedule (
    Schedule_No    int NOT NULL,
    Section_No     varchar(60) NULL,
    Section_Name   varchar(60) NULL,
    Item_Id        varchar(60) NULL,
    Name           varchar(60) NULL,
    Maint_Details  varchar(255) NULL,
    Specific_Time  varchar(60) NULL,
    Frequency      varchar(60) NULL,
    Schedule_Name  varchar(60) NULL,
    Period         varchar(60) NULL,
    Specific_Date1 date NULL,
    Specific_Date2 date NULL,
    Monday         smallint NULL,
    Monday_Pm      smallint NULL,
    Tuesday        smallint NULL,
    Tuesday_Pm     smallint NULL,
    Wednesday      smallint NULL,
    Wednesday_Pm   smallint NULL,
    Thursday       smallint NULL,
    Thursday_Pm    smallint NULL,
    Friday         smallint NULL,
    Friday_Pm      smallint NULL,
    Saturday       smallint NULL,
    Saturday_Pm    smallint NULL,
    Sunday         smallint NULL,
    Sunday_Pm      smallint NULL,
    CONSTRAINT PK_Maint_Schedule PRIMARY KEY (Schedule_No)
);
CREATE TABLE check_list (
    Schedule_No int NOT NULL,
    Title_Name  varchar(60) NULL,
    Description varchar(255) NULL,
    Name        varchar(60) NULL,
    check_order int NOT NULL,
    CONSTRAINT PK_check_list PRIMARY KEY (Schedule_No, check_order)
);
CREATE TABLE Schedule (
    schedule_no   int NOT NULL,
    schedule_date datetime NOT NULL,
    CONSTRAINT PK_Schedule PRIMARY KEY (schedule_no, schedule_date)
);
CREATE TABLE Maint_Request (
    Maint_No        int NOT NULL,
    Request_Date    date NULL,
    Ack_Date        date NULL,
    Action_Date     date NULL,
    Status          varchar(60) NULL,
    Request_Name    varchar(60) NULL,
    Section_No      varchar(60) NULL,
    Section_Name    varchar(60) NULL,
    Item_Id         varchar(60) NULL,
    Name            varchar(60) NULL,
    Ack_Name        varchar(60) NULL,
    Ack_Details     varchar(255) NULL,
    Request_Details varchar(255) NULL,
    Action_Name     varchar(60) NULL,
    Action_Taken    varchar(255) NULL,
    Assigned_Name   varchar(60) NULL,
    CONSTRAINT PK_Maint_Request PRIMARY KEY (Maint_No)
);
CREATE TABLE Parts_Orders (
    Order_No      varchar(60) NOT NULL,
    Person_Name   varchar(60) NULL,
    Supplier_Name varchar(60) NULL,
    Order_Date    date NULL,
    Received_Date date NULL,
    Recevied_No   varchar(60) NULL,
    CONSTRAINT PK_Parts_Orders PRIMARY KEY (Order_No)
);
CREATE TABLE Parts_Order_Items (
    Order_No    varchar(60) NOT NULL,
    Part_No     varchar(60) NOT NULL,
    Part_Name   varchar(60) NULL,
    Qty_Ordered int NULL,
    CONSTRAINT PK_Parts_Order_Items PRIMARY KEY (Order_No, Part_No)
);
CREATE TABLE part (
    name      varchar(60) NOT NULL,
    reorder   int NULL,
    min_order int NULL,
    max_order int NULL,
    part_no   varchar(60) NULL,
    CONSTRAINT PK_part PRIMARY KEY (name)
);

-- Uploads from outside systems
CREATE TABLE Extruder_Performance (
    Operating_Date date NOT NULL,
    Operating_Time varchar(8) NOT NULL,
    FEEDRATE       int NULL,
    OILFLOW        int NULL,
    WATERFLOWD     int NULL,
    STEAMFLOW      int NULL,
    SCREWSPEED     int NULL,
    MOTORLOAD      int NULL,
    DIETEMP        int NULL,
    DIEPRESSURE    int NULL,
    CUTTERSPEED    int NULL,
    BARRELTEMP1    int NULL,
    BARRELTEMP2    int NULL,
    BARRELTEMP3    int NULL,
    CONDTEMP       int NULL,
    DRYERTEMP      int NULL,
    COOLERTEMP     int NULL,
    CONSTRAINT PK_Extruder_Performance PRIMARY KEY (Operating_Date, Operating_Time)
);
CREATE TABLE runtablelatest (
    run         varchar(60) NOT NULL,
    formula     varchar(60) NULL,
    batch_total varchar(60) NULL,
    CONSTRAINT PK_runtablelatest PRIMARY KEY (run)
);
CREATE TABLE runtable (
    run         varchar(60) NOT NULL,
    formula     varchar(60) NULL,
    batch_total varchar(60) NULL,
    CONSTRAINT PK_runtable PRIMARY KEY (run)
);
